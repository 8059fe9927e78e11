/*
 * Keeps the scene tree: parents hold a reference on their children, children point back without
 * one. Each list stays sorted by z and arrival, and visit follows that order to draw, handing down
 * the transform, colour and opacity. Adding to a running node enters the child at once; removal
 * runs exit, then cleanup if asked, then unlinks. Callbacks may change the tree at any of these
 * points, so loops that call them work on retained copies and check the parent again. Two global
 * counters tell observers that listening order may have changed or that nodes were detached.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {
namespace {

int64_t g_arrival = 0;

// Multiplies two values where 255 means one, rounding to the nearest: 128 by 128 is (16384 + 127)
// / 255 = 64. With 255 on one side the other comes back unchanged.
uint8_t mul255(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

bool childBefore(const Node* a, int z, int64_t arrival) {
  (void)arrival;
  return a->getLocalZOrder() <= z;  // equal z: the newcomer goes after
}

// Children held while callbacks run that may remove any of them. Every
// enter, exit and cleanup of a tree makes one per node: most nodes have a
// few children, which fit on the stack without an allocation.
class HeldChildren {
 public:
  // Copies first and retains afterwards; the destructor releases the same nodes. With 16 children
  // the local array is used, with 17 the vector.
  explicit HeldChildren(const std::vector<Node*>& c) : count_(c.size()) {
    if (count_ > kInline) {
      heap_.assign(c.begin(), c.end());
      nodes_ = heap_.data();
    } else {
      std::copy(c.begin(), c.end(), local_);
    }
    for (Node* n : *this) n->retain();
  }
  ~HeldChildren() {
    for (Node* n : *this) n->release();
  }
  // nodes_ may point into this very object, so a copied holder would read the original's array and
  // release its nodes a second time.
  HeldChildren(const HeldChildren&) = delete;
  HeldChildren& operator=(const HeldChildren&) = delete;
  Node* const* begin() const { return nodes_; }
  Node* const* end() const { return nodes_ + count_; }

 private:
  static constexpr size_t kInline = 16;
  size_t count_;
  Node* local_[kInline];
  Node** nodes_ = local_;
  std::vector<Node*> heap_;
};

}  // namespace

// With opacityModifyRGB the colour is multiplied by the opacity beforehand: red 200 at opacity 128
// gives 100, and alpha stays 128. Without it the colour passes unchanged.
Color4B DrawState::modulatedColor() const {
  if (!opacityModifyRGB) return Color4B(displayedColor, displayedOpacity);
  return Color4B(mul255(displayedColor.r, displayedOpacity), mul255(displayedColor.g, displayedOpacity),
                 mul255(displayedColor.b, displayedOpacity), displayedOpacity);
}

namespace {
// Nodes may be built off the main thread (loading worker), hence atomic.
std::atomic<uint64_t> g_graphVersion{0};
}  // namespace

uint64_t Node::graphVersion() { return g_graphVersion.load(std::memory_order_relaxed); }

namespace {
std::atomic<uint64_t> g_detachVersion{0};
}
// Goes up when children lose their parent, through detachChild or the parent's destruction. A node
// destroyed with several children counts once.
uint64_t Node::detachVersion() { return g_detachVersion.load(std::memory_order_relaxed); }
void Node::graphChanged() { g_graphVersion.fetch_add(1, std::memory_order_relaxed); }

Node::Node() = default;

Node::~Node() {
  for (Node* child : children_) {
    // Someone else may still hold the child, so its back pointer is cleared before this node is
    // gone.
    child->parent_ = nullptr;
    child->release();
  }
  if (!children_.empty()) g_detachVersion.fetch_add(1, std::memory_order_relaxed);
  children_.clear();
  Director* d = Director::getInstance();
  if (hadActions_) d->getActionManager()->forgetTarget(this);
  // The scheduler, like the two managers beside it, knows this node by its address and must forget
  // it before the memory is reused. The flags spare nodes without actions or listeners the other
  // two calls.
  d->getScheduler()->unscheduleAllForTarget(this);
  if (hasListeners_) d->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ------------------------------------------------------------------ children

int64_t Node::nextArrival() { return ++g_arrival; }

// Every placement in the list goes through here. With z values 0, 0, 1 a newcomer of z 0 lands at
// index 2. The binary search needs a sorted list, so the z of a node with a parent must not be
// written directly.
void Node::insertChild(Node* child, int z) {
  child->localZOrder_ = z;
  child->orderOfArrival_ = nextArrival();
  // Children stay sorted by (z, arrival); a newcomer goes after equal z.
  auto it = std::partition_point(children_.begin(), children_.end(),
                                 [&](const Node* c) { return childBefore(c, z, child->orderOfArrival_); });
  children_.insert(it, child);
  childrenChanged(child);
}

void Node::childrenChanged(const Node* child) const {
  // Only the running scene's tree decides who hears events first; building
  // or pruning a detached subtree leaves that order alone, and so does
  // moving a subtree in which no node listens (pieces, lines, effects).
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // A scene already chosen as the running one counts even before its onEnter has set running_.
  if (!root->running_ && root != Director::getInstance()->getRunningScene()) return;
  // A null child means no particular subtree is known, so the order is taken as changed.
  if (child != nullptr && !child->subtreeListens()) return;
  graphChanged();
}

// Stops at the first listener found; a subtree without one is walked in full.
bool Node::subtreeListens() const {
  if (hasListeners_) return true;
  for (const Node* c : children_)
    if (c->subtreeListens()) return true;
  return false;
}

// Uses the child's own z. A null child gets 0 here and is reported by the overload below.
void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  if (child == nullptr) {
    logError("engine", "addChild: null child");
    return;
  }
  if (child->parent_ != nullptr) {
    logError("engine", "addChild: the child '" + child->name_ + "' already has a parent");
    return;
  }
  if (child == this) {
    logError("engine", "addChild: a node cannot be its own child");
    return;
  }
  // The parent's reference, given back in detachChild or in the destructor.
  child->retain();
  child->parent_ = this;
  insertChild(child, localZOrder);
  // In a tree that is not running, both calls come later, when the parent enters. In a running one
  // they follow each other directly, with no transition between them.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Set before the add, because onEnter may run inside it and can then already see the tag.
  if (child) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child) child->setName(name);
  addChild(child, localZOrder);
}

// Looks at direct children only. If several share a tag, the first in draw order is returned.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// Visits level by level, without this node itself: for children A and C, with B under A, the order
// is A, C, B. fn returns true to stop. It must not add or remove nodes, since the loops run over
// the live lists and hold no references.
bool Node::enumerateDescendants(const std::function<bool(Node*)>& fn) const {
  // A first-in first-out walk over one growing list: one allocation or
  // two instead of a deque's block and map per search.
  std::vector<const Node*> queue;
  queue.reserve(16);
  queue.push_back(this);
  for (size_t head = 0; head < queue.size(); ++head) {
    const Node* n = queue[head];
    for (Node* c : n->children_) {
      if (fn(c)) return true;
      queue.push_back(c);
    }
  }
  return false;
}

Node* Node::findChildByNameBreadthFirst(const std::string& name) const {
  Node* found = nullptr;
  enumerateDescendants([&](Node* n) {
    if (n->name_ == name) {
      found = n;
      return true;
    }
    return false;
  });
  return found;
}

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& fn) const {
  // A node with another name never reaches fn, and the walk goes on past it.
  enumerateDescendants([&](Node* n) { return n->name_ == name && fn(n); });
}

// During the exit and cleanup callbacks the child is still in the list and parent_ is still set,
// so they can reach the parent. Only then is the link cut.
void Node::detachChild(size_t index, bool cleanup) {
  Node* child = children_[index];
  // Keep the child alive and find it again after the callbacks: they may
  // change this node's children.
  child->retain();
  // A child that has already exited is not told twice, for example when its own onExit asks for
  // its removal again.
  if (running_ && child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  auto it = std::find(children_.begin(), children_.end(), child);
  // Not found means that a callback has already removed the child and with it the parent's
  // reference; only the one taken above is left to give back.
  if (it != children_.end()) {
    children_.erase(it);
    childrenChanged(child);
    child->parent_ = nullptr;
    g_detachVersion.fetch_add(1, std::memory_order_relaxed);
    child->release();  // the parent's reference
  }
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child == nullptr) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }
void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  HeldChildren held(children_);
  for (Node* c : held) {
    // Skips children that a callback has removed or moved elsewhere. Children added by a callback
    // during the loop are not in the copy and stay.
    if (c->parent_ == this) removeChild(c, cleanup);
  }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent's reference may be the last one, so the caller must not use this node afterwards
  // unless it holds its own.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    // The parent has to move the node within its sorted list; setting the value alone would break
    // the order.
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

// The child gets a new arrival number, so even an unchanged z moves it behind its equals: A, B at
// z 0 become B, A after reordering A. The parent's reference carries over, and no enter or exit
// callback runs.
void Node::reorderChild(Node* child, int localZOrder) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  insertChild(child, localZOrder);
}

// Nothing is left to sort, since insertChild places each node where it belongs.
void Node::sortChildrenIfNeeded() const {}

// The top of the parent chain, if it is a Scene; null for a detached subtree. A scene returns
// itself.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ----------------------------------------------------------------- transform

void Node::setPosition(const Vec2& position) {
  position_ = position;
  // The matrix is cached. Each setter of a value that goes into it must clear this flag, or the
  // node keeps being drawn at its old place.
  transformValid_ = false;
}

void Node::setNormalizedPosition(const Vec2& p) {
  // The parent's size is read once, now. A later change of that size or of the parent does not
  // move the node.
  Size ps = parent_ ? parent_->contentSize_ : Size();
  setPosition(Vec2(p.x * ps.width, p.y * ps.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  transformValid_ = false;
}
Vec2 Node::getAnchorPointInPoints() const {
  // The anchor is a fraction of the size: (0.5, 0.5) on 100 by 40 gives the point (50, 20).
  return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  transformValid_ = false;
}
void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformValid_ = false;
}
void Node::setScale(float scale) {
  scaleX_ = scaleY_ = scale;
  transformValid_ = false;
}
void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transformValid_ = false;
}
void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
  transformValid_ = false;
}
void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
  transformValid_ = false;
}
void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformValid_ = false;
}
void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  transformValid_ = false;
}
void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  transformValid_ = false;
}

// A local point is moved by minus the anchor, then scaled, skewed, rotated and moved to the
// position; the code builds this from the outside in. With size 100 by 40, anchor (0.5, 0.5),
// scale 2 and position (300, 200), the corner (100, 40) becomes (50, 20), then (100, 40), then
// (400, 240). Steps that would change nothing are left out.
AffineTransform Node::getNodeToParentTransform() const {
  if (transformValid_) return transform_;
  Vec2 ap = getAnchorPointInPoints();
  float x = position_.x, y = position_.y;
  // The anchor added here cancels the one subtracted at the end, so an unscaled, unrotated node
  // has its local origin at position_. Scaling and rotation still work about the anchor.
  if (ignoreAnchorPointForPosition_) {
    x += ap.x;
    y += ap.y;
  }
  AffineTransform t = AffineTransformMake(1, 0, 0, 1, x, y);
  if (rotation_ != 0.f) t = AffineTransformRotate(t, -degreesToRadians(rotation_));
  if (skewX_ != 0.f || skewY_ != 0.f) {
    AffineTransform skew = AffineTransformMake(1, std::tan(degreesToRadians(skewY_)),
                                               std::tan(degreesToRadians(skewX_)), 1, 0, 0);
    t = AffineTransformConcat(skew, t);
  }
  if (scaleX_ != 1.f || scaleY_ != 1.f) t = AffineTransformScale(t, scaleX_, scaleY_);
  if (ap.x != 0.f || ap.y != 0.f) t = AffineTransformTranslate(t, -ap.x, -ap.y);
  transform_ = t;
  transformValid_ = true;
  return t;
}

AffineTransform Node::getParentToNodeTransform() const { return AffineTransformInvert(getNodeToParentTransform()); }

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Joins the matrices from this node upward. Only each node's own matrix is cached, so every call
  // walks the whole parent chain.
  for (const Node* p = parent_; p; p = p->parent_) t = AffineTransformConcat(t, p->getNodeToParentTransform());
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return AffineTransformInvert(getNodeToWorldTransform()); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return PointApplyAffineTransform(worldPoint, getWorldToNodeTransform());
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return PointApplyAffineTransform(nodePoint, getNodeToWorldTransform());
}
// The same point, measured from the anchor instead of the local origin.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return convertToNodeSpaceAR(touch->getLocation());
}

// Covers this node's own content size, in the parent's coordinates; children that reach beyond it
// are not counted.
Rect Node::getBoundingBox() const {
  return RectApplyAffineTransform(Rect(0, 0, contentSize_.width, contentSize_.height), getNodeToParentTransform());
}

Rect Node::getWorldBoundingBox() const {
  return RectApplyAffineTransform(Rect(0, 0, contentSize_.width, contentSize_.height), getNodeToWorldTransform());
}

// ---------------------------------------------------------------- appearance

void Node::setVisible(bool visible) { visible_ = visible; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(const Color3B& color) { color_ = color; }

// Multiplies up the parent chain until a parent does not cascade: 128 under a cascading parent
// displayed at 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_) return mul255(opacity_, parent_->getDisplayedOpacity());
  return opacity_;
}

Color3B Node::getDisplayedColor() const {
  if (parent_ && parent_->cascadeColor_) {
    Color3B p = parent_->getDisplayedColor();
    return Color3B(mul255(color_.r, p.r), mul255(color_.g, p.g), mul255(color_.b, p.b));
  }
  return color_;
}

// Reaches the children present now; one added later keeps its own setting.
void Node::setOpacityModifyRGBRecursive(bool value) {
  setOpacityModifyRGB(value);
  for (Node* c : children_) c->setOpacityModifyRGBRecursive(value);
}

DrawState Node::childDrawState(const DrawState& parentState) const {
  DrawState s;
  // Multiplies without asking whether the parent cascades: visit has already left the values at
  // their defaults where it does not.
  s.displayedOpacity = mul255(opacity_, parentState.displayedOpacity);
  s.displayedColor = Color3B(mul255(color_.r, parentState.displayedColor.r),
                             mul255(color_.g, parentState.displayedColor.g),
                             mul255(color_.b, parentState.displayedColor.b));
  s.opacityModifyRGB = opacityModifyRGB_;
  return s;
}

// ------------------------------------------------------------------- drawing

void Node::visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState) {
  // An invisible node hides its whole subtree, whatever the children's own flags say.
  if (!visible_) return;
  AffineTransform world = AffineTransformConcat(getNodeToParentTransform(), parentTransform);
  DrawState mine = childDrawState(parentState);
  // What the children inherit: this node's values only when it cascades.
  DrawState passed;
  if (cascadeOpacity_) passed.displayedOpacity = mine.displayedOpacity;
  if (cascadeColor_) passed.displayedColor = mine.displayedColor;
  size_t i = 0;
  // Children with negative z are drawn before the node and so lie behind it; the second loop goes
  // on from the same index with the others in front. This depends on the list being sorted.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(list, world, passed);
  draw(list, world, mine);
  for (; i < children_.size(); ++i) children_[i]->visit(list, world, passed);
}

void Node::draw(DrawList& list, const AffineTransform& worldTransform, const DrawState& state) {
  (void)list;
  (void)worldTransform;
  (void)state;
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
  // Asked before running_ is set, so that a repeated onEnter does not count as a change.
  if (!running_ && hasListeners_) graphChanged();
  running_ = true;
  // The node resumes before its children enter. An override must call this base method, or neither
  // happens.
  resume();
  HeldChildren held(children_);
  // A child's callback may take this node out of the scene, which ends the entering of the rest. A
  // child already running is not entered again.
  for (Node* c : held)
    if (c->parent_ == this && running_ && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  HeldChildren held(children_);
  for (Node* c : held)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  HeldChildren held(children_);
  for (Node* c : held)
    if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
  if (running_ && hasListeners_) graphChanged();
  // Cleared before the children exit, so a child that a callback adds meanwhile is not entered.
  running_ = false;
  // As pause(), without a scheduler entry for every node of a scene that
  // is torn down.
  getScheduler()->pauseTargetIfKnown(this);
  if (hadActions_) getActionManager()->pauseTarget(this);
  if (hasListeners_) getEventDispatcher()->pauseEventListenersForTarget(this);
  HeldChildren held(children_);
  for (Node* c : held)
    if (c->parent_ == this && c->running_) c->onExit();
}

// Stops actions and scheduled callbacks for the whole subtree; listeners are not removed here. A
// node removed without cleanup keeps its actions and callbacks paused, and onEnter resumes them
// when it is added again.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  HeldChildren held(children_);
  for (Node* c : held)
    if (c->parent_ == this) c->cleanup();
}

// Affects this node alone; its children go on running.
void Node::pause() {
  getScheduler()->pauseTarget(this);
  if (hadActions_) getActionManager()->pauseTarget(this);
  if (hasListeners_) getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  getScheduler()->resumeTarget(this);
  if (hadActions_) getActionManager()->resumeTarget(this);
  if (hasListeners_) getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ------------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
  if (action == nullptr) return nullptr;
  // On a node that is not running the action is added paused and starts when onEnter calls resume.
  // The scheduling methods below pass the same flag.
  getActionManager()->addAction(action, this, !running_);
  return action;
}
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
void Node::stopAllActions() {
  // A node that never had actions skips the manager, which keeps the cleanup of large trees cheap.
  if (hadActions_) getActionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
  return getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

// ---------------------------------------------------------------- scheduling

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }
void Node::update(float dt) { (void)dt; }

void Node::schedule(const ScheduleCallback& callback, const std::string& key) {
  schedule(callback, 0.f, kRepeatForever, 0.f, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
  schedule(callback, interval, kRepeatForever, 0.f, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
  // The lambda holds a bare pointer, not a reference, so a scheduled callback does not keep the
  // node alive. This works because the destructor unschedules everything for the node.
  getScheduler()->schedule(
      [this, callback](float dt) {
        // The callback may remove (and so release) this node.
        RefPtr<Node> keep(this);
        callback(dt);
      },
      this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
  // Zero repeats after the first run; the delay alone sets the time.
  schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

}  // namespace engine
