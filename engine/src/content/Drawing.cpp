// DrawNode, LayerColor, ClippingNode and ProgressTimer: the nodes that draw
// shapes rather than pictures.
#include <algorithm>
#include <cmath>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// Each channel is clamped, rounded to a byte, then scaled by the inherited colour. For 0.5 under
// an inherited 128: 0.5 * 255 + 0.5 gives 128, and 128 * 128 / 255 gives 64. The products are
// computed as int, so they do not overflow a byte.
Color4B toColor4B(const Color4F& c, const DrawState& state) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  Color4B m = state.modulatedColor();
  return Color4B(static_cast<uint8_t>(ch(c.r) * m.r / 255), static_cast<uint8_t>(ch(c.g) * m.g / 255),
                 static_cast<uint8_t>(ch(c.b) * m.b / 255), static_cast<uint8_t>(ch(c.a) * m.a / 255));
}
constexpr float kPi = 3.14159265358979f;
}  // namespace

// --------------------------------------------------------------- drawnode

DrawNode* DrawNode::create(float defaultLineWidth) { return engine::create<DrawNode>(defaultLineWidth); }
bool DrawNode::init() { return init(1.f); }
bool DrawNode::init(float defaultLineWidth) {
  if (!Node::init()) return false;
  lineWidth_ = defaultLineWidth;
  return true;
}

// Every shape ends up here as one stored entry in node coordinates, kept until clear().
void DrawNode::add(GeometryCommand::Kind kind, std::vector<Vec2> pts, const Color4F& color, float width) {
  Shape s{kind, std::move(pts), {}, width};
  // Counts s.points, not pts, which was moved from just above. draw() relies on one colour per
  // point.
  s.colors.assign(s.points.size(), color);
  shapes_.push_back(std::move(s));
}

// Takes a radius but stores a diameter, since the width doubles as the point size: radius 3 gives
// 6.
void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
  add(GeometryCommand::Kind::Points, {pos}, color, radius * 2);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  add(GeometryCommand::Kind::Lines, {from, to}, color, radius * 2);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  add(GeometryCommand::Kind::Lines, {from, to}, color, lineWidth_);
}

// The fill is a fan from the first vertex, so the outline should be convex; on a concave one the
// triangles can spill outside. Four vertices give (0,1,2) and (0,2,3). Fewer than three draw
// nothing.
void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth, const Color4F& border) {
  if (!verts || count < 3) return;
  if (fill.a > 0) {
    std::vector<Vec2> tris;
    for (int i = 1; i + 1 < count; ++i) tris.insert(tris.end(), {verts[0], verts[i], verts[i + 1]});
    add(GeometryCommand::Kind::Triangles, std::move(tris), fill, 0);
  }
  if (borderWidth > 0 && border.a > 0) {
    std::vector<Vec2> lines;
    // The remainder closes the outline: with four vertices the last edge runs from 3 back to 0.
    for (int i = 0; i < count; ++i) lines.insert(lines.end(), {verts[i], verts[(i + 1) % count]});
    add(GeometryCommand::Kind::Lines, std::move(lines), border, borderWidth);
  }
}

// o and d are opposite corners; the other two are made by mixing their coordinates.
void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
  Vec2 v[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
  std::vector<Vec2> lines;
  for (int i = 0; i < 4; ++i) lines.insert(lines.end(), {v[i], v[(i + 1) % 4]});
  add(GeometryCommand::Kind::Lines, std::move(lines), color, lineWidth_);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
  Vec2 v[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
  // Border width 0 turns the outline off, so the colour passed for it is not used.
  drawPolygon(v, 4, color, 0, color);
}

void DrawNode::drawCircle(const Vec2& c, float radius, float angle, unsigned int segments, bool lineToCenter,
                          const Color4F& color) {
  // Also keeps the division in at() from dividing by zero.
  if (segments == 0) return;
  std::vector<Vec2> lines;
  auto at = [&](unsigned i) {
    // The angle is in radians and turns the whole ring. With 4 segments the points lie a quarter
    // turn apart, and at(4) comes round to at(0), which closes the circle.
    float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
  };
  for (unsigned i = 0; i < segments; ++i) lines.insert(lines.end(), {at(i), at(i + 1)});
  if (lineToCenter) lines.insert(lines.end(), {at(0), c});
  add(GeometryCommand::Kind::Lines, std::move(lines), color, lineWidth_);
}

void DrawNode::drawSolidCircle(const Vec2& c, float radius, float angle, unsigned int segments, const Color4F& color) {
  // Two points enclose no area.
  if (segments < 3) return;
  std::vector<Vec2> v;
  for (unsigned i = 0; i < segments; ++i) {
    float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    v.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
  }
  drawPolygon(v.data(), static_cast<int>(v.size()), color, 0, color);
}

void DrawNode::clear() { shapes_.clear(); }

// Transforms and tints the stored shapes anew on each call, so moving or fading the node needs no
// redrawing of them. The width is passed on as stored, not scaled by the transform.
void DrawNode::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  for (auto& s : shapes_) {
    GeometryCommand g;
    g.kind = s.kind;
    for (size_t i = 0; i < s.points.size(); ++i)
      g.vertices.push_back({PointApplyAffineTransform(s.points[i], world), toColor4B(s.colors[i], state)});
    // Both get the same value because which one counts depends on the kind: line width for lines,
    // point size for dots.
    g.lineWidth = s.width;
    g.pointSize = s.width;
    list.addGeometry(std::move(g));
  }
}

// ------------------------------------------------------------- layercolor

LayerColor* LayerColor::create() { return engine::create<LayerColor>(); }
LayerColor* LayerColor::create(const Color4B& color) { return engine::create<LayerColor>(color); }
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return engine::create<LayerColor>(color, width, height);
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }
bool LayerColor::init(const Color4B& color) {
  // Without a given size the layer covers the visible area as it is now; it does not follow later
  // changes.
  Size s = Director::getInstance()->getVisibleSize();
  return init(color, s.width, s.height);
}
bool LayerColor::init(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  // Alpha is kept as the node's opacity, so draw() gets it back through the modulated colour, and
  // fading the node fades the fill.
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  Color4B c = state.modulatedColor();
  if (c.a == 0) return;
  ui::drawSolidRect(list, world, Rect(Vec2(), getContentSize()), c);
}

// ----------------------------------------------------------- clippingnode

ClippingNode* ClippingNode::create() { return engine::create<ClippingNode>(); }
ClippingNode* ClippingNode::create(Node* stencil) { return engine::create<ClippingNode>(stencil); }
bool ClippingNode::init() { return Node::init(); }
bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  stencil_ = stencil;
  return true;
}

// The stencil is told to enter and exit by this class, not as a child, so one still running must
// be told here too.
ClippingNode::~ClippingNode() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

// The old stencil exits before the new one takes its place, and the new one enters only if this
// node is already running. Otherwise onEnter() does it later.
void ClippingNode::setStencil(Node* stencil) {
  if (stencil_ == stencil) return;
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  stencil_ = stencil;
  if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The check keeps a stencil that is already running from entering twice.
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  // Mirrors onEnter() in reverse: the stencil leaves before the node does.
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

// The stencil is drawn into a private list, and its triangles and quads become the clip shape
// under which the children are then drawn. Lines and points in a stencil add nothing to the clip.
void ClippingNode::visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState) {
  if (!isVisible()) return;
  if (!stencil_) {
    // Nothing to clip against: inverted shows everything, plain shows nothing.
    if (inverted_) Node::visit(list, parentTransform, parentState);
    return;
  }
  // The stencil is placed as a child would be, within this node's space. The later Node::visit()
  // gets the parent transform instead.
  AffineTransform world = AffineTransformConcat(getNodeToParentTransform(), parentTransform);
  DrawList stencilList;
  stencil_->visit(stencilList, world, childDrawState(parentState));
  ClipPushCommand clip;
  clip.kind = ClipPushCommand::Kind::Stencil;
  clip.inverted = inverted_;
  clip.alphaThreshold = alphaThreshold_;
  for (auto& cmd : stencilList.commands()) {
    if (auto* g = std::get_if<GeometryCommand>(&cmd); g && g->kind == GeometryCommand::Kind::Triangles) {
      // Each three vertices form one polygon; the bound leaves out an incomplete triple at the
      // end.
      for (size_t i = 0; i + 2 < g->vertices.size(); i += 3)
        clip.polygons.push_back({g->vertices[i].position, g->vertices[i + 1].position, g->vertices[i + 2].position});
    } else if (auto* q = std::get_if<QuadCommand>(&cmd)) {
      clip.stencilQuads.push_back(*q);
    }
  }
  list.pushClip(std::move(clip));
  Node::visit(list, parentTransform, parentState);
  // Has to match the push above, or whatever is drawn after this node would be clipped as well.
  list.popClip();
}

// ---------------------------------------------------------- progresstimer

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return engine::create<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The size is copied once, so a later change to the sprite's size is not picked up until it is
  // set again.
  if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(percent >= 0.f)) percent = 0.f;
  percent_ = std::min(percent, 100.f);
}

// Draws the sprite's texture itself, using this node's size and colour: a cut-down quad for bars,
// and a full quad behind a wedge-shaped clip for the radial type.
void ProgressTimer::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  if (!sprite_ || percent_ <= 0.f) return;
  Size s = getContentSize();
  Rect texRect = sprite_->getTextureRect();
  const std::string& tex = pathOf(sprite_->getTexture());
  Color4B color = state.modulatedColor();
  float t = percent_ / 100.f;
  if (type_ == Type::BAR) {
    // The visible part grows from the midpoint along the changing axes.
    float w = s.width * (barChangeRate_.x > 0 ? t : 1.f), h = s.height * (barChangeRate_.y > 0 ? t : 1.f);
    // The midpoint shares out the hidden part. At width 100 and 25 percent the bar is 25 wide;
    // midpoint 0 starts it at 0, 0.5 at 37.5, and 1 at 75.
    float x = (s.width - w) * midpoint_.x, y = (s.height - h) * midpoint_.y;
    // Texture units per node unit, so the bar uncovers the picture instead of squeezing it. The
    // lower bound avoids dividing by a zero size.
    float sx = texRect.size.width / std::max(s.width, 1e-6f), sy = texRect.size.height / std::max(s.height, 1e-6f);
    // Texture rows run downwards: flip y for the source rectangle.
    Rect source(texRect.origin.x + x * sx, texRect.origin.y + (s.height - y - h) * sy, w * sx, h * sy);
    drawQuad(list, world, Rect(x, y, w, h), tex, source, color);
    return;
  }
  // A full sweep needs no clip.
  if (percent_ >= 100.f) {
    drawQuad(list, world, Rect(Vec2(), s), tex, texRect, color);
    return;
  }
  // Radial: a sweep from 12 o'clock, clockwise unless reversed, as a
  // stencil polygon around the midpoint.
  Vec2 c(s.width * midpoint_.x, s.height * midpoint_.y);
  // Twice the diagonal, so with the midpoint inside the rectangle the straight edges between arc
  // points still pass outside the corners.
  float r = std::sqrt(s.width * s.width + s.height * s.height) * 2;
  std::vector<Vec2> poly{PointApplyAffineTransform(c, world)};
  // Keeps each step to 5.625 degrees or less: 25 percent gives 16 steps over a quarter turn. At
  // least two are used for tiny values.
  int steps = std::max(2, static_cast<int>(std::ceil(64 * t)));
  for (int i = 0; i <= steps; ++i) {
    float a = 2 * kPi * t * static_cast<float>(i) / static_cast<float>(steps);
    float dir = reverse_ ? -1.f : 1.f;
    // Sine for x and cosine for y put angle 0 straight up. Reversing flips only the sideways part,
    // so the sweep runs the other way from the same start.
    Vec2 p(c.x + r * std::sin(dir * a), c.y + r * std::cos(a));
    poly.push_back(PointApplyAffineTransform(p, world));
  }
  ClipPushCommand clip;
  clip.kind = ClipPushCommand::Kind::Stencil;
  // Fan into triangles so every polygon is convex.
  for (size_t i = 1; i + 1 < poly.size(); ++i) clip.polygons.push_back({poly[0], poly[i], poly[i + 1]});
  // The clip covers just this one quad and is popped straight after, so the node's children are
  // not cut by it.
  list.pushClip(std::move(clip));
  drawQuad(list, world, Rect(Vec2(), s), tex, texRect, color);
  list.popClip();
}

}  // namespace engine
