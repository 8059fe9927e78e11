/*
 * Implements the base widget with its touch handling, the layout container that can clip and paint
 * a background, and helpers that search and arrange node trees. A touch listener owned by the
 * widget forwards touches: onTouchBegan() decides whether to take one, the later handlers track
 * the highlight, and a release inside ends in releaseUpEvent(), which runs the callbacks. Handlers
 * hold a reference to the widget while callbacks run, because a callback may remove it. The
 * arranging pass is separate and walks from the root down.
 */
#include "engine/ui/Widget.h"

#include <deque>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/NodeCast.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"

namespace engine::ui {

// Transforms the corners one by one, so a rotated or skewed box keeps its shape. The triangles
// 0-1-2 and 0-2-3 share a diagonal.
void drawSolidRect(DrawList& list, const AffineTransform& world, const Rect& local, const Color4B& color) {
  GeometryCommand g;
  g.kind = GeometryCommand::Kind::Triangles;
  Vec2 p[4] = {PointApplyAffineTransform(Vec2(local.getMinX(), local.getMinY()), world),
               PointApplyAffineTransform(Vec2(local.getMaxX(), local.getMinY()), world),
               PointApplyAffineTransform(Vec2(local.getMaxX(), local.getMaxY()), world),
               PointApplyAffineTransform(Vec2(local.getMinX(), local.getMaxY()), world)};
  for (int i : {0, 1, 2, 0, 2, 3}) g.vertices.push_back({p[i], color});
  list.addGeometry(std::move(g));
}

// ----------------------------------------------------------------- widget

Widget* Widget::create() { return engine::create<Widget>(); }

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  return true;
}

Widget::~Widget() { detachListener(); }

void Widget::attachListener() {
  if (listener_) return;
  listener_ = EventListenerTouchOneByOne::create();
  // The widget's own reference, given back in detachListener().
  listener_->retain();
  listener_->setSwallowTouches(swallow_);
  listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

// The callbacks capture this, so they are cleared first: should something still hold the listener,
// it cannot call into a dead widget. The destructor depends on that.
void Widget::detachListener() {
  if (!listener_) return;
  listener_->onTouchBegan = nullptr;
  listener_->onTouchMoved = nullptr;
  listener_->onTouchEnded = nullptr;
  listener_->onTouchCancelled = nullptr;
  if (listener_->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  listener_->release();
  listener_ = nullptr;
}

void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (enabled)
    attachListener();
  else
    detachListener();
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  bright_ = enabled;
}

// The value is kept as well as passed on, because attachListener() needs it for a listener created
// later.
void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::onEnter() {
  Node::onEnter();
  // A listener the dispatcher dropped with an earlier cleanup comes back.
  if (touchEnabled_ && listener_ && !listener_->isRegistered()) {
    // attachListener() does nothing while listener_ is set, so the old one must go first.
    detachListener();
    attachListener();
  }
}

void Widget::onExit() {
  // A widget that leaves in the middle of a touch would otherwise come back looking pressed.
  highlighted_ = false;
  Node::onExit();
}

// Tests in the widget's own space, so its position, rotation and scale are already undone. Points
// on the border count as inside.
bool Widget::hitTest(const Vec2& worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  Size s = getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

// Returning true claims the touch. The widget must be enabled and running, visible along with its
// ancestors, and hit inside each clipping Layout above it, so a button scrolled out of view cannot
// be pressed.
bool Widget::onTouchBegan(Touch* touch) {
  if (!enabled_ || !touchEnabled_ || !isRunning()) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  if (!hitTest(touch->getLocation())) return false;
  // A touch outside a clipping ancestor does not reach the widget.
  for (const Node* n = getParent(); n; n = n->getParent())
    if (auto* l = dynamic_cast<const Layout*>(n); l && l->isClippingEnabled() && !l->hitTest(touch->getLocation()))
      return false;
  highlighted_ = true;
  RefPtr<Widget> keep(this);
  if (touchCallback_) touchCallback_(this, TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch) {
  // Follows the finger: sliding off a button shows it released, and sliding back shows it pressed
  // again.
  highlighted_ = hitTest(touch->getLocation());
  RefPtr<Widget> keep(this);
  if (touchCallback_) touchCallback_(this, TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
  RefPtr<Widget> keep(this);
  bool inside = hitTest(touch->getLocation());
  highlighted_ = false;
  // A release outside counts as cancelled and skips releaseUpEvent(), so a checkbox does not
  // toggle and a text field does not attach.
  if (inside) {
    releaseUpEvent();
  } else if (touchCallback_) {
    touchCallback_(this, TouchEventType::CANCELED);
  }
}

void Widget::onTouchCancelled(Touch*) {
  RefPtr<Widget> keep(this);
  highlighted_ = false;
  if (touchCallback_) touchCallback_(this, TouchEventType::CANCELED);
}

// enabled_ is read after the touch callback, so a touch callback that disables the widget also
// stops the click.
void Widget::releaseUpEvent() {
  RefPtr<Widget> keep(this);
  // Copies: a callback may clear or replace itself.
  auto touch = touchCallback_;
  auto click = clickCallback_;
  if (touch) touch(this, TouchEventType::ENDED);
  if (click && enabled_) click(this);
}

// ----------------------------------------------------------------- layout

Layout* Layout::create() { return engine::create<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  // Replaces the centre anchor set by Widget::init(), so a layout is placed by its lower left
  // corner.
  setAnchorPoint(Vec2(0.f, 0.f));
  return true;
}

// Looks the picture up once and remembers its path or the failure, so draw() does not ask the
// cache. A missing picture is still drawn, with an empty path.
void Layout::setBackGroundImage(const std::string& file) {
  bgImage_ = file;
  bgImageFull_.clear();
  bgImageMissing_ = false;
  if (file.empty()) return;
  if (auto* tex = TextureCache::getInstance()->addImage(file))
    bgImageFull_ = tex->getPath();
  else
    bgImageMissing_ = true;
}

void Layout::visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState) {
  if (!clipping_ || !isVisible()) {
    Widget::visit(list, parentTransform, parentState);
    return;
  }
  // Widget::visit() starts from the parent's transform, so the layout's own is worked out here
  // just for the clip. Push and pop must enclose the visit, or the clip would miss the children or
  // spill over to siblings.
  AffineTransform world = AffineTransformConcat(getNodeToParentTransform(), parentTransform);
  ClipPushCommand clip;
  clip.kind = ClipPushCommand::Kind::Rect;
  clip.rect = RectApplyAffineTransform(Rect(Vec2(), getContentSize()), world);
  list.pushClip(std::move(clip));
  Widget::visit(list, parentTransform, parentState);
  list.popClip();
}

void Layout::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  Rect local(Vec2(), getContentSize());
  if (bgType_ == BackGroundColorType::SOLID) {
    Color4B c = state.modulatedColor();
    // The tint scales each channel out of 255: 200 with a tint of 128 gives 100.
    Color4B bg(static_cast<uint8_t>(bgColor_.r * c.r / 255), static_cast<uint8_t>(bgColor_.g * c.g / 255),
               static_cast<uint8_t>(bgColor_.b * c.b / 255), static_cast<uint8_t>(bgOpacity_ * c.a / 255));
    drawSolidRect(list, world, local, bg);
  }
  if (!bgImage_.empty()) drawQuad(list, world, local, bgImageMissing_ ? std::string() : bgImageFull_, Rect(), state.modulatedColor());
}

// ----------------------------------------------------------------- helper

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  return root->findChildByNameBreadthFirst(name);
}

// Searches breadth first, so the match nearest the root wins; the root itself counts.
Node* Helper::seekNodeByTag(Node* root, int tag) {
  if (!root) return nullptr;
  std::deque<Node*> queue{root};
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    if (n->getTag() == tag) return n;
    for (auto* c : n->getChildren()) queue.push_back(c);
  }
  return nullptr;
}

namespace {
// Settles a node before its children, because their percentages and edges are measured against its
// new size. A node without active parameters stays as it is, but its children are still visited.
void applyLayout(Node* node, const Size& parentSize) {
  if (auto* w = nodeCast<Widget>(node); w && w->getLayoutParameter().active()) {
    const auto& lp = w->getLayoutParameter();
    Size size = w->getContentSize();
    if (lp.usePercentWidth) size.width = parentSize.width * lp.percentWidth;
    if (lp.usePercentHeight) size.height = parentSize.height * lp.percentHeight;
    if (size != w->getContentSize()) w->setContentSize(size);
    Vec2 pos = w->getPosition();
    if (lp.usePercentX) pos.x = parentSize.width * lp.percentX;
    if (lp.usePercentY) pos.y = parentSize.height * lp.percentY;
    Vec2 a = w->getAnchorPoint();
    float sw = size.width * std::fabs(w->getScaleX()), sh = size.height * std::fabs(w->getScaleY());
    // An edge overrides a percentage position and uses the size just worked out. For the right
    // edge with parent 400, margin 10, width 100 and anchor 0.5, x is 400 - 10 - 50 = 340, so the
    // widget ends at 390. The absolute scale above keeps a mirrored widget's extent positive.
    switch (lp.hEdge) {
      case LayoutParameter::HEdge::Left: pos.x = lp.marginLeft + a.x * sw; break;
      case LayoutParameter::HEdge::Right: pos.x = parentSize.width - lp.marginRight - (1 - a.x) * sw; break;
      case LayoutParameter::HEdge::Center: pos.x = parentSize.width / 2 + (a.x - 0.5f) * sw; break;
      case LayoutParameter::HEdge::None: break;
    }
    switch (lp.vEdge) {
      case LayoutParameter::VEdge::Bottom: pos.y = lp.marginBottom + a.y * sh; break;
      case LayoutParameter::VEdge::Top: pos.y = parentSize.height - lp.marginTop - (1 - a.y) * sh; break;
      case LayoutParameter::VEdge::Center: pos.y = parentSize.height / 2 + (a.y - 0.5f) * sh; break;
      case LayoutParameter::VEdge::None: break;
    }
    w->setPosition(pos);
  }
  for (auto* c : node->getChildren()) applyLayout(c, node->getContentSize());
}
}  // namespace

void Helper::doLayout(Node* root, const Size& area) {
  if (root) applyLayout(root, area);
}

void Helper::doLayout(Node* root) { doLayout(root, Director::getInstance()->getVisibleSize()); }

}  // namespace engine::ui
