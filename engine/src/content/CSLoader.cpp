/*
 * Builds node trees and timelines from layout descriptions. A file name goes through a two-level
 * cache to a shared description with its compiled timeline; then a recursive builder makes each
 * node by type, applies the properties common to all nodes, and attaches the children. A nested
 * layout goes back through the same cache and builder, with a depth count to stop endless nesting.
 * The cache sits behind one mutex, which is not held while a layout is read or nodes are built. A
 * child that cannot be made is skipped, while a root that cannot be made yields null.
 */
#include "engine/CSLoader.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NodeCast.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

using K = LayoutKey;

constexpr int kMaxNesting = 8;  // ProjectNode inside ProjectNode

// A layout as read, with its timeline's keys read too: every timeline made
// from the layout shares them.
struct Loaded {
  // Null when the layout could not be loaded; callers test this before using either field.
  std::shared_ptr<const LayoutDesc> desc;
  std::shared_ptr<const ActionTimeline::Compiled> timeline;
};

struct Cache {
  std::mutex mutex;
  std::map<std::string, Loaded> layouts;  // by full path
  // By the name asked for (relative names only, which the file lookup
  // remembers per set of search paths too): each level build asks again for
  // the same layouts, and resolving the name cost more than building a node.
  std::unordered_map<std::string, Loaded> byName;
  // The search generation the byName entries were resolved under. A different current value makes
  // them all stale.
  uint64_t byNameGeneration = 0;
};
Cache& cache() {
  static Cache c;
  return c;
}

// Tries the requested name, then the resolved path, then reads the file. Two threads may both miss
// and read the same layout; the later one replaces the entry, and shared ownership keeps the
// earlier copy valid for whoever holds it. Failures are not cached, so the next request tries
// again.
Loaded loadDesc(const std::string& filename) {
  auto& c = cache();
  FileUtils* fu = FileUtils::getInstance();
  const uint64_t generation = fu->getSearchGeneration();
  // A path starting with '/' does not depend on the search paths, so it goes straight to the
  // lookup by full path.
  const bool byName = !filename.empty() && filename[0] != '/';
  if (byName) {
    std::lock_guard<std::mutex> lock(c.mutex);
    // New search paths can point the same name at another file, so all remembered names go at
    // once.
    if (c.byNameGeneration != generation) {
      c.byName.clear();
      c.byNameGeneration = generation;
    }
    auto it = c.byName.find(filename);
    if (it != c.byName.end()) return it->second;
  }
  // Call with the mutex held. The lock was released since the generation was read, so it is
  // compared again: a name resolved under older search paths must not enter the newer map.
  auto remember = [&](const Loaded& loaded) {
    if (byName && c.byNameGeneration == generation) c.byName.emplace(filename, loaded);
  };
  std::string file = layoutPathFor(filename);
  std::string full = fu->fullPathForFilename(file);
  if (!full.empty()) {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.layouts.find(full);
    if (it != c.layouts.end()) {
      // The layout was already known under its full path, perhaps through another name; this name
      // now gets its own shortcut.
      remember(it->second);
      return it->second;
    }
  }
  auto desc = std::make_shared<LayoutDesc>();
  if (!loadLayoutFile(filename, *desc)) return {};
  Loaded loaded{desc, ActionTimeline::compile(desc->timeline)};
  std::lock_guard<std::mutex> lock(c.mutex);
  c.layouts[full] = loaded;
  if (!full.empty()) remember(loaded);
  return loaded;
}

// Drops the alpha that the parsed colour carries; use rgba() where it matters.
Color3B rgb(const LayoutNodeDesc& d, LayoutKey key, Color3B fallback) {
  unsigned char c[4];
  if (!d.getColor(key, c)) return fallback;
  return Color3B(c[0], c[1], c[2]);
}

Color4B rgba(const LayoutNodeDesc& d, LayoutKey key, Color4B fallback) {
  unsigned char c[4];
  if (!d.getColor(key, c)) return fallback;
  return Color4B(c[0], c[1], c[2], c[3]);
}

// Left is the result for missing or unknown text as well.
TextHAlign hAlign(const std::string& s) {
  return s == "center" ? TextHAlign::Center : s == "right" ? TextHAlign::Right : TextHAlign::Left;
}
TextVAlign vAlign(const std::string& s) {
  return s == "center" ? TextVAlign::Center : s == "bottom" ? TextVAlign::Bottom : TextVAlign::Top;
}

// Percent and size fields change only when their key is present, but edges and margins are written
// every time, so an unrecognised alignment clears the edge to None.
void readLayoutParameter(const LayoutNodeDesc& d, ui::LayoutParameter& lp) {
  auto pct = [&](LayoutKey key, bool& use, float& value) {
    if (d.has(key)) {
      use = true;
      // Layout files hold whole percentages and widgets hold fractions: 50 becomes 0.5.
      value = d.getFloat(key) / 100.f;
    }
  };
  pct(K::percentX, lp.usePercentX, lp.percentX);
  pct(K::percentY, lp.usePercentY, lp.percentY);
  pct(K::percentWidth, lp.usePercentWidth, lp.percentWidth);
  pct(K::percentHeight, lp.usePercentHeight, lp.percentHeight);
  const std::string& h = d.text(K::alignH);
  const std::string& v = d.text(K::alignV);
  lp.hEdge = h == "left" ? ui::LayoutParameter::HEdge::Left
             : h == "right" ? ui::LayoutParameter::HEdge::Right
             : h == "center" ? ui::LayoutParameter::HEdge::Center
                             : ui::LayoutParameter::HEdge::None;
  lp.vEdge = v == "bottom" ? ui::LayoutParameter::VEdge::Bottom
             : v == "top" ? ui::LayoutParameter::VEdge::Top
             : v == "center" ? ui::LayoutParameter::VEdge::Center
                             : ui::LayoutParameter::VEdge::None;
  lp.marginLeft = d.getFloat(K::marginLeft);
  lp.marginRight = d.getFloat(K::marginRight);
  lp.marginTop = d.getFloat(K::marginTop);
  lp.marginBottom = d.getFloat(K::marginBottom);
}

// Margins are not tested, so margins alone do not turn a plain node into a widget.
bool hasLayoutParameter(const LayoutNodeDesc& d) {
  for (LayoutKey k : {K::percentX, K::percentY, K::percentWidth, K::percentHeight, K::alignH, K::alignV})
    if (d.has(k)) return true;
  return false;
}

// Declared early because makeNode() calls it for nested layouts, while build() itself calls
// makeNode().
Node* build(const LayoutNodeDesc& d, int nesting);

// The node types by number: one switch per node instead of a string compare
// per type tried.
enum class Kind { Node, Sprite, ImageView, Text, Button, CheckBox, LoadingBar, TextField, ScrollView, PageView,
                  Layout, ProjectNode, Particle, Unknown };

// The length picks the few names worth comparing: "Sprite" has 6 letters, so it is compared only
// with the names of that length. A new type must go under the case for its own length, or it ends
// as Unknown. "Panel" and "Layout" give the same kind.
Kind kindOf(const std::string& t) {
  switch (t.size()) {
    case 4: return t == "Node" ? Kind::Node : t == "Text" ? Kind::Text : Kind::Unknown;
    case 5: return t == "Panel" ? Kind::Layout : Kind::Unknown;
    case 6: return t == "Sprite" ? Kind::Sprite : t == "Button" ? Kind::Button : t == "Layout" ? Kind::Layout : Kind::Unknown;
    case 8:
      return t == "CheckBox" ? Kind::CheckBox : t == "PageView" ? Kind::PageView : t == "Particle" ? Kind::Particle
                                                                                                 : Kind::Unknown;
    case 9: return t == "ImageView" ? Kind::ImageView : t == "TextField" ? Kind::TextField : Kind::Unknown;
    case 10: return t == "LoadingBar" ? Kind::LoadingBar : t == "ScrollView" ? Kind::ScrollView : Kind::Unknown;
    case 11: return t == "ProjectNode" ? Kind::ProjectNode : Kind::Unknown;
    default: return Kind::Unknown;
  }
}

// Whether the node made for a kind may be a widget. A plain node, a sprite
// and a particle never are (a plain node with layout parameters is made a
// widget and says so); a nested layout's root may be anything.
bool mayBeWidget(Kind k) { return k != Kind::Node && k != Kind::Sprite && k != Kind::Particle; }
// Whether it may be a panel (a scroll view is one too): a text, picture,
// button, check box, bar or field never is.
bool mayBeLayout(Kind k) {
  return k == Kind::Layout || k == Kind::ScrollView || k == Kind::PageView || k == Kind::ProjectNode;
}

// Makes the node and sets only what is special to its type; applyCommon() does the rest. The
// widget flag is a hint that spares casts later, so it may be true for a node that turns out not
// to be one, but it must not be false for a widget. Returns null when nothing can be made.
Node* makeNode(const LayoutNodeDesc& d, Kind kind, int nesting, bool& widget) {
  const std::string& t = d.type;
  widget = mayBeWidget(kind);
  if (kind == Kind::Node) {
    // A plain node that the layout pass must place becomes a widget.
    if (hasLayoutParameter(d)) {
      widget = true;
      return ui::Widget::create();
    }
    return engine::create<Node>();
  }
  if (kind == Kind::Sprite) {
    const std::string& file = d.text(K::file);
    // Without a file the sprite is still created, so its children and any lookup by name keep
    // working.
    Sprite* s = file.empty() ? Sprite::create() : Sprite::create(file);
    if (s) {
      s->setFlippedX(d.getBool(K::flipX));
      s->setFlippedY(d.getBool(K::flipY));
      s->setSmooth(d.getBool(K::smooth, true));
      s->setBlendAdditive(d.text(K::blend) == "additive");
    }
    return s;
  }
  if (kind == Kind::ImageView) return ui::ImageView::create(d.text(K::file));
  if (kind == Kind::Text) {
    auto* x = ui::Text::create(d.text(K::text), d.text(K::font), d.getFloat(K::fontSize, 24.f));
    if (!x) return nullptr;
    x->setTextColor(rgba(d, K::textColor, Color4B::WHITE));
    // The outline is switched on by its colour key; a size given alone has no effect.
    if (d.has(K::outlineColor)) x->enableOutline(rgba(d, K::outlineColor, Color4B::BLACK), d.getFloat(K::outlineSize, 1.f));
    x->setTextHorizontalAlignment(hAlign(d.text(K::hAlign)));
    x->setTextVerticalAlignment(vAlign(d.text(K::vAlign)));
    if (d.has(K::areaWidth) || d.has(K::areaHeight))
      x->setTextAreaSize(Size(d.getFloat(K::areaWidth), d.getFloat(K::areaHeight)));
    return x;
  }
  if (kind == Kind::Button) {
    auto* b = ui::Button::create(d.text(K::normal), d.text(K::pressed), d.text(K::disabled));
    if (!b) return nullptr;
    b->setTitleText(d.text(K::title));
    if (d.has(K::titleFont)) b->setTitleFontName(d.text(K::titleFont));
    b->setTitleFontSize(d.getFloat(K::titleFontSize, 24.f));
    b->setTitleColor(rgb(d, K::titleColor, Color3B::WHITE));
    b->setEnabled(d.getBool(K::enabled, true));
    return b;
  }
  if (kind == Kind::CheckBox) {
    auto* c = ui::CheckBox::create(d.text(K::background), d.text(K::cross));
    if (!c) return nullptr;
    c->setSelected(d.getBool(K::selected));
    c->setEnabled(d.getBool(K::enabled, true));
    return c;
  }
  if (kind == Kind::LoadingBar) {
    auto* l = ui::LoadingBar::create(d.text(K::file), d.getFloat(K::percent));
    if (l && d.text(K::direction) == "right") l->setDirection(ui::LoadingBar::Direction::RIGHT);
    return l;
  }
  if (kind == Kind::TextField) {
    auto* f = ui::TextField::create(d.text(K::placeholder), d.text(K::font), d.getFloat(K::fontSize, 24.f));
    if (!f) return nullptr;
    if (d.has(K::maxLength)) {
      f->setMaxLengthEnabled(true);
      f->setMaxLength(d.getInt(K::maxLength));
    }
    f->setPasswordEnabled(d.getBool(K::password));
    f->setTextColor(rgba(d, K::textColor, Color4B::WHITE));
    f->setString(d.text(K::text));
    return f;
  }
  if (kind == Kind::ScrollView || kind == Kind::PageView) {
    ui::ScrollView* v = t == "ScrollView" ? ui::ScrollView::create() : ui::PageView::create();
    if (!v) return nullptr;
    // Without a direction key, scroll views go vertical and page views horizontal. A key with
    // unknown text falls through to vertical for both.
    std::string dir = d.has(K::direction) ? d.text(K::direction) : std::string(t == "ScrollView" ? "vertical" : "horizontal");
    v->setDirection(dir == "horizontal" ? ui::ScrollView::Direction::HORIZONTAL
                    : dir == "both"     ? ui::ScrollView::Direction::BOTH
                    : dir == "none"     ? ui::ScrollView::Direction::NONE
                                        : ui::ScrollView::Direction::VERTICAL);
    v->setBounceEnabled(d.getBool(K::bounce));
    if (t == "ScrollView") v->setInertiaScrollEnabled(d.getBool(K::inertia, true));
    // The cast is null for a plain scroll view, so a threshold given there is ignored.
    if (auto* pv = nodeCast<ui::PageView>(v); pv && d.has(K::threshold))
      pv->setCustomScrollThreshold(d.getFloat(K::threshold));
    return v;
  }
  if (kind == Kind::Layout) return ui::Layout::create();
  if (kind == Kind::ProjectNode) {
    const std::string& file = d.text(K::file);
    // A top-level layout builds at 0 and each nested one adds 1, so the ProjectNode met at level 8
    // is refused. This also ends the recursion of a layout that includes itself.
    if (nesting >= kMaxNesting) {
      logError("layout", "layouts nested too deeply at " + file);
      return nullptr;
    }
    // The local copy shares ownership of the description, so purging the cache during the build
    // cannot free it.
    Loaded loaded = loadDesc(file);
    if (!loaded.desc) return nullptr;
    // The inner widget flag is dropped here. The caller keeps the true set at the top, and the
    // casts in applyCommon() find out what the nested root really is.
    Node* n = build(loaded.desc->root, nesting + 1);
    if (n && loaded.desc->hasTimeline) {
      // A nested layout keeps its own timeline, paused at frame 0 until played.
      auto* tl = ActionTimeline::create(loaded.timeline);
      if (tl) n->runAction(tl);
    }
    return n;
  }
  if (kind == Kind::Particle) {
    const std::string& file = d.text(K::file);
    if (auto* p = ParticleSystem::create(file)) return p;
    // The node still exists so lookups by name work; the gap is logged.
    return engine::create<Node>();
  }
  // With no node the builder returns at once, so the children described under an unknown type are
  // not built either.
  return nullptr;
}

// Runs after the node exists, so for a nested layout these values override those its own root was
// given. Most keys are applied only when present. Position, visibility and the two cascade flags
// are written every time, with defaults when absent.
void applyCommon(Node* n, const LayoutNodeDesc& d, bool widget, bool layout) {
  if (d.has(K::name)) n->setName(d.text(K::name));
  if (d.has(K::tag)) n->setTag(d.getInt(K::tag));
  if (d.has(K::width) || d.has(K::height)) {
    // The current size fills in whichever dimension is absent, so a picture given only a width
    // keeps its height.
    Size s = n->getContentSize();
    n->setContentSize(Size(d.getFloat(K::width, s.width), d.getFloat(K::height, s.height)));
  }
  if (d.has(K::anchorX) || d.has(K::anchorY)) {
    Vec2 a = n->getAnchorPoint();
    n->setAnchorPoint(Vec2(d.getFloat(K::anchorX, a.x), d.getFloat(K::anchorY, a.y)));
  }
  n->setPosition(Vec2(d.getFloat(K::x), d.getFloat(K::y)));
  // The uniform scale goes first so that a per-axis value can override it: scale 2 with scaleX 3
  // ends as 3 by 2.
  if (d.has(K::scale)) n->setScale(d.getFloat(K::scale, 1.f));
  if (d.has(K::scaleX)) n->setScaleX(d.getFloat(K::scaleX, 1.f));
  if (d.has(K::scaleY)) n->setScaleY(d.getFloat(K::scaleY, 1.f));
  if (d.has(K::rotation)) n->setRotation(d.getFloat(K::rotation));
  if (d.has(K::skewX)) n->setSkewX(d.getFloat(K::skewX));
  if (d.has(K::skewY)) n->setSkewY(d.getFloat(K::skewY));
  n->setVisible(d.getBool(K::visible, true));
  // Clamped while still a float, because converting an out-of-range float to uint8_t is undefined:
  // 300 becomes 255.
  if (d.has(K::opacity)) n->setOpacity(static_cast<uint8_t>(std::clamp(d.getFloat(K::opacity, 255.f), 0.f, 255.f)));
  if (d.has(K::color)) n->setColor(rgb(d, K::color, Color3B::WHITE));
  n->setCascadeOpacityEnabled(d.getBool(K::cascadeOpacity, true));
  n->setCascadeColorEnabled(d.getBool(K::cascadeColor, false));
  if (d.has(K::userData)) n->setUserData(d.text(K::userData));
  if (!widget) return;  // the rest is for widgets only
  if (auto* w = nodeCast<ui::Widget>(n)) {
    readLayoutParameter(d, w->getLayoutParameter());
    if (d.has(K::touchEnabled)) w->setTouchEnabled(d.getBool(K::touchEnabled));
  }
  if (!layout) return;
  if (auto* l = nodeCast<ui::Layout>(n)) {
    if (d.has(K::bgColor)) {
      l->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
      l->setBackGroundColor(rgb(d, K::bgColor, Color3B::WHITE));
      unsigned char c[4];
      parseLayoutColor(d.text(K::bgColor), c);
      l->setBackGroundColorOpacity(static_cast<uint8_t>(d.getInt(K::bgOpacity, c[3])));
    }
    if (d.has(K::bgImage)) l->setBackGroundImage(d.text(K::bgImage));
    if (d.has(K::clipping)) l->setClippingEnabled(d.getBool(K::clipping));
  }
  // A missing inner dimension takes the view's own, which is why this must follow the content size
  // set above.
  if (auto* sv = nodeCast<ui::ScrollView>(n); sv && (d.has(K::innerWidth) || d.has(K::innerHeight)))
    sv->setInnerContainerSize(Size(d.getFloat(K::innerWidth, sv->getContentSize().width),
                                   d.getFloat(K::innerHeight, sv->getContentSize().height)));
}

// Properties go on before the children, and scroll views are moved to the top only once their
// children are in. Reports through widget whether the result may be a widget, which the parent
// needs when it is a page view.
Node* build(const LayoutNodeDesc& d, int nesting, bool& widget) {
  const Kind kind = kindOf(d.type);
  Node* n = makeNode(d, kind, nesting, widget);
  if (!n) return nullptr;
  // Both hints must hold before the panel and scroll view casts are worth trying.
  const bool layout = widget && mayBeLayout(kind);
  applyCommon(n, d, widget, layout);
  auto* pages = layout ? nodeCast<ui::PageView>(n) : nullptr;
  for (auto& cd : d.children) {
    bool childWidget = false;
    // The depth is passed on unchanged: children belong to the same layout, and only a ProjectNode
    // goes one level deeper.
    Node* c = build(cd, nesting, childWidget);
    if (!c) continue;  // logged where it failed; the rest of the tree still loads
    // Only widgets can be pages. Another kind of child of a page view is added as an ordinary
    // child, with its z order; a page's z is not used.
    auto* w = pages && childWidget ? nodeCast<ui::Widget>(c) : nullptr;
    if (pages && w)
      pages->addPage(w);
    else
      n->addChild(c, cd.getInt(K::z));
  }
  if (!layout) return n;
  // Left out when the layout states an inner size, and for page views.
  if (auto* sv = nodeCast<ui::ScrollView>(n); sv && !pages && !d.has(K::innerWidth) && !d.has(K::innerHeight))
    sv->jumpToTop();
  return n;
}

// For callers that have no use for the widget flag.
Node* build(const LayoutNodeDesc& d, int nesting) {
  bool widget = false;
  return build(d, nesting, widget);
}

}  // namespace

CSLoader* CSLoader::getInstance() {
  static CSLoader loader;
  return &loader;
}

// Gives the node tree alone. The timeline of the top layout must be asked for with
// createTimeline(), whereas nested layouts get theirs attached during the build.
Node* CSLoader::createNode(const std::string& filename) {
  Loaded loaded = loadDesc(filename);
  if (!loaded.desc) return nullptr;
  return build(loaded.desc->root, 0);
}

ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
  Loaded loaded = loadDesc(filename);
  if (!loaded.desc) return nullptr;
  return ActionTimeline::create(loaded.timeline);
}

// The given description is used directly and not cached, but any layouts nested in it still load
// through the cache.
Node* CSLoader::createNodeFromDesc(const LayoutDesc& desc) { return build(desc.root, 0); }

// Both maps must go together, or a remembered name would still return the old layout. Nodes
// already built are untouched, and loads in progress hold their own references.
void CSLoader::purgeCache() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  cache().layouts.clear();
  cache().byName.clear();
}

}  // namespace engine
