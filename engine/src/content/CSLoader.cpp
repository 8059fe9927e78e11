#include "engine/CSLoader.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

constexpr int kMaxNesting = 8;  // ProjectNode inside ProjectNode

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const LayoutDesc>> layouts;
};
Cache& cache() {
  static Cache c;
  return c;
}

std::shared_ptr<const LayoutDesc> loadDesc(const std::string& filename) {
  std::string file = layoutPathFor(filename);
  std::string full = FileUtils::getInstance()->fullPathForFilename(file);
  auto& c = cache();
  if (!full.empty()) {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.layouts.find(full);
    if (it != c.layouts.end()) return it->second;
  }
  auto desc = std::make_shared<LayoutDesc>();
  if (!loadLayoutFile(filename, *desc)) return nullptr;
  std::lock_guard<std::mutex> lock(c.mutex);
  c.layouts[full] = desc;
  return desc;
}

Color3B rgb(const LayoutNodeDesc& d, const char* key, Color3B fallback) {
  unsigned char c[4];
  auto* v = d.find(key);
  if (!v || !parseLayoutColor(*v, c)) return fallback;
  return Color3B(c[0], c[1], c[2]);
}

Color4B rgba(const LayoutNodeDesc& d, const char* key, Color4B fallback) {
  unsigned char c[4];
  auto* v = d.find(key);
  if (!v || !parseLayoutColor(*v, c)) return fallback;
  return Color4B(c[0], c[1], c[2], c[3]);
}

TextHAlign hAlign(const std::string& s) {
  return s == "center" ? TextHAlign::Center : s == "right" ? TextHAlign::Right : TextHAlign::Left;
}
TextVAlign vAlign(const std::string& s) {
  return s == "center" ? TextVAlign::Center : s == "bottom" ? TextVAlign::Bottom : TextVAlign::Top;
}

void readLayoutParameter(const LayoutNodeDesc& d, ui::LayoutParameter& lp) {
  auto pct = [&](const char* key, bool& use, float& value) {
    if (d.find(key)) {
      use = true;
      value = d.getFloat(key) / 100.f;
    }
  };
  pct("percentX", lp.usePercentX, lp.percentX);
  pct("percentY", lp.usePercentY, lp.percentY);
  pct("percentWidth", lp.usePercentWidth, lp.percentWidth);
  pct("percentHeight", lp.usePercentHeight, lp.percentHeight);
  std::string h = d.get("alignH"), v = d.get("alignV");
  lp.hEdge = h == "left" ? ui::LayoutParameter::HEdge::Left
             : h == "right" ? ui::LayoutParameter::HEdge::Right
             : h == "center" ? ui::LayoutParameter::HEdge::Center
                             : ui::LayoutParameter::HEdge::None;
  lp.vEdge = v == "bottom" ? ui::LayoutParameter::VEdge::Bottom
             : v == "top" ? ui::LayoutParameter::VEdge::Top
             : v == "center" ? ui::LayoutParameter::VEdge::Center
                             : ui::LayoutParameter::VEdge::None;
  lp.marginLeft = d.getFloat("marginLeft");
  lp.marginRight = d.getFloat("marginRight");
  lp.marginTop = d.getFloat("marginTop");
  lp.marginBottom = d.getFloat("marginBottom");
}

bool hasLayoutParameter(const LayoutNodeDesc& d) {
  for (const char* k : {"percentX", "percentY", "percentWidth", "percentHeight", "alignH", "alignV"})
    if (d.find(k)) return true;
  return false;
}

Node* build(const LayoutNodeDesc& d, int nesting);

Node* makeNode(const LayoutNodeDesc& d, int nesting) {
  const std::string& t = d.type;
  if (t == "Node") {
    // A plain node that the layout pass must place becomes a widget.
    if (hasLayoutParameter(d)) return ui::Widget::create();
    return engine::create<Node>();
  }
  if (t == "Sprite") {
    std::string file = d.get("file");
    Sprite* s = file.empty() ? Sprite::create() : Sprite::create(file);
    if (s) {
      s->setFlippedX(d.getBool("flipX"));
      s->setFlippedY(d.getBool("flipY"));
      s->setSmooth(d.getBool("smooth", true));
      s->setBlendAdditive(d.get("blend") == "additive");
    }
    return s;
  }
  if (t == "ImageView") return ui::ImageView::create(d.get("file"));
  if (t == "Text") {
    auto* x = ui::Text::create(d.get("text"), d.get("font"), d.getFloat("fontSize", 24.f));
    if (!x) return nullptr;
    x->setTextColor(rgba(d, "textColor", Color4B::WHITE));
    if (d.find("outlineColor")) x->enableOutline(rgba(d, "outlineColor", Color4B::BLACK), d.getFloat("outlineSize", 1.f));
    x->setTextHorizontalAlignment(hAlign(d.get("hAlign")));
    x->setTextVerticalAlignment(vAlign(d.get("vAlign")));
    if (d.find("areaWidth") || d.find("areaHeight"))
      x->setTextAreaSize(Size(d.getFloat("areaWidth"), d.getFloat("areaHeight")));
    return x;
  }
  if (t == "Button") {
    auto* b = ui::Button::create(d.get("normal"), d.get("pressed"), d.get("disabled"));
    if (!b) return nullptr;
    b->setTitleText(d.get("title"));
    if (d.find("titleFont")) b->setTitleFontName(d.get("titleFont"));
    b->setTitleFontSize(d.getFloat("titleFontSize", 24.f));
    b->setTitleColor(rgb(d, "titleColor", Color3B::WHITE));
    b->setEnabled(d.getBool("enabled", true));
    return b;
  }
  if (t == "CheckBox") {
    auto* c = ui::CheckBox::create(d.get("background"), d.get("cross"));
    if (!c) return nullptr;
    c->setSelected(d.getBool("selected"));
    c->setEnabled(d.getBool("enabled", true));
    return c;
  }
  if (t == "LoadingBar") {
    auto* l = ui::LoadingBar::create(d.get("file"), d.getFloat("percent"));
    if (l && d.get("direction") == "right") l->setDirection(ui::LoadingBar::Direction::RIGHT);
    return l;
  }
  if (t == "TextField") {
    auto* f = ui::TextField::create(d.get("placeholder"), d.get("font"), d.getFloat("fontSize", 24.f));
    if (!f) return nullptr;
    if (d.find("maxLength")) {
      f->setMaxLengthEnabled(true);
      f->setMaxLength(d.getInt("maxLength"));
    }
    f->setPasswordEnabled(d.getBool("password"));
    f->setTextColor(rgba(d, "textColor", Color4B::WHITE));
    f->setString(d.get("text"));
    return f;
  }
  if (t == "ScrollView" || t == "PageView") {
    ui::ScrollView* v = t == "ScrollView" ? ui::ScrollView::create() : ui::PageView::create();
    if (!v) return nullptr;
    std::string dir = d.get("direction", t == "ScrollView" ? "vertical" : "horizontal");
    v->setDirection(dir == "horizontal" ? ui::ScrollView::Direction::HORIZONTAL
                    : dir == "both"     ? ui::ScrollView::Direction::BOTH
                    : dir == "none"     ? ui::ScrollView::Direction::NONE
                                        : ui::ScrollView::Direction::VERTICAL);
    v->setBounceEnabled(d.getBool("bounce"));
    if (t == "ScrollView") v->setInertiaScrollEnabled(d.getBool("inertia", true));
    if (auto* pv = dynamic_cast<ui::PageView*>(v); pv && d.find("threshold"))
      pv->setCustomScrollThreshold(d.getFloat("threshold"));
    return v;
  }
  if (t == "Layout" || t == "Panel") return ui::Layout::create();
  if (t == "ProjectNode") {
    std::string file = d.get("file");
    if (nesting >= kMaxNesting) {
      logError("layout", "layouts nested too deeply at " + file);
      return nullptr;
    }
    auto desc = loadDesc(file);
    if (!desc) return nullptr;
    Node* n = build(desc->root, nesting + 1);
    if (n && desc->hasTimeline) {
      // A nested layout keeps its own timeline, paused at frame 0 until played.
      auto* tl = ActionTimeline::create(desc->timeline);
      if (tl) n->runAction(tl);
    }
    return n;
  }
  if (t == "Particle") {
    std::string file = d.get("file");
    if (auto* p = ParticleSystem::create(file)) return p;
    // The node still exists so lookups by name work; the gap is logged.
    return engine::create<Node>();
  }
  return nullptr;
}

void applyCommon(Node* n, const LayoutNodeDesc& d) {
  if (d.find("name")) n->setName(d.get("name"));
  if (d.find("tag")) n->setTag(d.getInt("tag"));
  if (d.find("width") || d.find("height")) {
    Size s = n->getContentSize();
    n->setContentSize(Size(d.getFloat("width", s.width), d.getFloat("height", s.height)));
  }
  if (d.find("anchorX") || d.find("anchorY")) {
    Vec2 a = n->getAnchorPoint();
    n->setAnchorPoint(Vec2(d.getFloat("anchorX", a.x), d.getFloat("anchorY", a.y)));
  }
  n->setPosition(Vec2(d.getFloat("x"), d.getFloat("y")));
  if (d.find("scale")) n->setScale(d.getFloat("scale", 1.f));
  if (d.find("scaleX")) n->setScaleX(d.getFloat("scaleX", 1.f));
  if (d.find("scaleY")) n->setScaleY(d.getFloat("scaleY", 1.f));
  if (d.find("rotation")) n->setRotation(d.getFloat("rotation"));
  if (d.find("skewX")) n->setSkewX(d.getFloat("skewX"));
  if (d.find("skewY")) n->setSkewY(d.getFloat("skewY"));
  n->setVisible(d.getBool("visible", true));
  if (d.find("opacity")) n->setOpacity(static_cast<uint8_t>(std::clamp(d.getFloat("opacity", 255.f), 0.f, 255.f)));
  if (d.find("color")) n->setColor(rgb(d, "color", Color3B::WHITE));
  n->setCascadeOpacityEnabled(d.getBool("cascadeOpacity", true));
  n->setCascadeColorEnabled(d.getBool("cascadeColor", false));
  if (d.find("userData")) n->setUserData(d.get("userData"));
  if (auto* w = dynamic_cast<ui::Widget*>(n)) {
    readLayoutParameter(d, w->getLayoutParameter());
    if (d.find("touchEnabled")) w->setTouchEnabled(d.getBool("touchEnabled"));
  }
  if (auto* l = dynamic_cast<ui::Layout*>(n)) {
    if (d.find("bgColor")) {
      l->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
      l->setBackGroundColor(rgb(d, "bgColor", Color3B::WHITE));
      unsigned char c[4];
      parseLayoutColor(d.get("bgColor"), c);
      l->setBackGroundColorOpacity(static_cast<uint8_t>(d.getInt("bgOpacity", c[3])));
    }
    if (d.find("bgImage")) l->setBackGroundImage(d.get("bgImage"));
    if (d.find("clipping")) l->setClippingEnabled(d.getBool("clipping"));
  }
  if (auto* sv = dynamic_cast<ui::ScrollView*>(n); sv && (d.find("innerWidth") || d.find("innerHeight")))
    sv->setInnerContainerSize(Size(d.getFloat("innerWidth", sv->getContentSize().width),
                                   d.getFloat("innerHeight", sv->getContentSize().height)));
}

Node* build(const LayoutNodeDesc& d, int nesting) {
  Node* n = makeNode(d, nesting);
  if (!n) return nullptr;
  applyCommon(n, d);
  auto* pages = dynamic_cast<ui::PageView*>(n);
  for (auto& cd : d.children) {
    Node* c = build(cd, nesting);
    if (!c) continue;  // logged where it failed; the rest of the tree still loads
    auto* w = dynamic_cast<ui::Widget*>(c);
    if (pages && w)
      pages->addPage(w);
    else
      n->addChild(c, cd.getInt("z"));
  }
  if (auto* sv = dynamic_cast<ui::ScrollView*>(n); sv && !pages && !d.find("innerWidth") && !d.find("innerHeight"))
    sv->jumpToTop();
  return n;
}

}  // namespace

CSLoader* CSLoader::getInstance() {
  static CSLoader loader;
  return &loader;
}

Node* CSLoader::createNode(const std::string& filename) {
  auto desc = loadDesc(filename);
  if (!desc) return nullptr;
  return build(desc->root, 0);
}

ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
  auto desc = loadDesc(filename);
  if (!desc) return nullptr;
  return ActionTimeline::create(desc->timeline);
}

Node* CSLoader::createNodeFromDesc(const LayoutDesc& desc) { return build(desc.root, 0); }

void CSLoader::purgeCache() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  cache().layouts.clear();
}

}  // namespace engine
