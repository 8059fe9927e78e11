#pragma once
// The scene-graph node: transform, children ordered by local z then arrival,
// colour and opacity (optionally cascading to children), running state,
// actions, scheduled callbacks and event listeners bound to the node.
//
// Lifetime: a parent retains its children. Removing a node with cleanup
// stops its actions and schedules (recursively); detaching without cleanup
// keeps them, paused until the node enters a running scene again. A node may
// remove itself (or a sibling) from inside its own action, schedule or
// listener callback: the engine keeps it alive until the callback returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Touch;

// Drawing state handed from a parent to its children during a visit, and to
// draw(): the colour and opacity this node shows after cascading.
struct DrawState {
  uint8_t displayedOpacity = 255;
  Color3B displayedColor = Color3B::WHITE;
  bool opacityModifyRGB = false;
  // Colour a draw command should carry: displayed colour with opacity as
  // alpha, rgb premultiplied by opacity when opacityModifyRGB is set.
  Color4B modulatedColor() const;
};

// Repeat count meaning "until unscheduled".
inline constexpr unsigned int kRepeatForever = 0xfffffffeu;
// Tag of a node or action that has none.
inline constexpr int kInvalidTag = -1;

class Node : public Ref {
 public:
  // Rises whenever any node loses its parent, so a pool can tell that none
  // of its nodes became free since it last looked.
  static uint64_t detachVersion();
  Node();
  ~Node() override;
  virtual bool init();

  // --- identity -----------------------------------------------------------
  const std::string& getName() const { return name_; }
  virtual void setName(const std::string& name) { name_ = name; }
  int getTag() const { return tag_; }
  virtual void setTag(int tag) { tag_ = tag; }
  // The layout files' custom property (a property-group string).
  const std::string& getUserData() const { return userData_; }
  void setUserData(const std::string& data) { userData_ = data; }
  // A reference-counted object owned by the node (retained; released when
  // replaced or when the node dies).
  Ref* getUserObject() const { return userObject_.get(); }
  void setUserObject(Ref* object) { userObject_.reset(object); }

  template <class T>
  bool isType() const { return dynamic_cast<const T*>(this) != nullptr; }

  // --- hierarchy ----------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Sorted by local z, then by the order they were added (or re-z-ordered).
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // Direct children only; the first match in child order.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
  // Every descendant (not this node), level by level, children in order.
  Node* findChildByNameBreadthFirst(const std::string& name) const;
  // Visits every descendant breadth-first; stops when fn returns true.
  // Returns true when stopped early.
  bool enumerateDescendants(const std::function<bool(Node*)>& fn) const;
  // Descendants whose name equals `name`, breadth-first; fn returns true to stop.
  void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& fn) const;

  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  // Alias with the cleanup flag: removeFromParent(false) detaches and keeps
  // actions and schedules for a later re-add.
  void removeFromParent(bool cleanup) { removeFromParentAndCleanup(cleanup); }
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  int getLocalZOrder() const { return localZOrder_; }
  // Moves the node after its siblings of the same z.
  virtual void setLocalZOrder(int z);
  void setZOrder(int z) { setLocalZOrder(z); }
  virtual void reorderChild(Node* child, int localZOrder);

  // The scene this node is in (walking up), or nullptr.
  Scene* getScene() const;

  // --- transform ----------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void getPosition(float* x, float* y) const { *x = position_.x; *y = position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Position as a fraction of the parent's content size.
  void setNormalizedPosition(const Vec2& p);

  // 0..1 of the content size; (0, 0) by default, (0.5, 0.5) for sprites.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  // When set, the node's origin (not its anchor) sits at its position; the
  // anchor still centres rotation and scale. Scenes and layers set it.
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale (conventionally both are the same when this is used).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }

  // Node-local space -> parent space.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  // Node-local space -> world (design) space, through every ancestor.
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;

  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Anchor-relative variants: node points are measured from the anchor.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

  // The content rectangle in the parent's space.
  virtual Rect getBoundingBox() const;
  // The content rectangle in world space.
  Rect getWorldBoundingBox() const;

  // --- appearance ---------------------------------------------------------
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  // Opacity / colour after multiplying in the ancestors that cascade.
  uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;
  virtual void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void setOpacityModifyRGB(bool value) { opacityModifyRGB_ = value; }
  bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
  // Sets the flag on this node and every descendant.
  void setOpacityModifyRGBRecursive(bool value);

  // --- drawing ------------------------------------------------------------
  // Visits the subtree into `list`: children with z < 0, then this node's
  // draw(), then the other children. Invisible nodes draw nothing.
  virtual void visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState);
  // Draws this node alone; the base node draws nothing.
  virtual void draw(DrawList& list, const AffineTransform& worldTransform, const DrawState& state);
  // This node's state given its parent's (cascade rules applied).
  DrawState childDrawState(const DrawState& parentState) const;

  // --- life cycle ---------------------------------------------------------
  // Called when the node (or an ancestor) enters / leaves the running scene.
  // Overrides must call the base.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and schedules of this node and its subtree.
  virtual void cleanup();
  bool isRunning() const { return running_; }
  // Pauses / resumes this node's actions, schedules and event listeners.
  void pause();
  void resume();

  // --- actions ------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;
  size_t getNumberOfRunningActionsByTag(int tag) const;

  // --- scheduling ---------------------------------------------------------
  // Calls update(dt) every frame (lower priority first) until unscheduled.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt);

  using ScheduleCallback = std::function<void(float)>;
  // Every frame.
  void schedule(const ScheduleCallback& callback, const std::string& key);
  // Every `interval` seconds (0 = every frame).
  void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
  // First call after `delay`, then every `interval`; runs repeat + 1 times
  // (kRepeatForever = until unscheduled). Scheduling a key that is live
  // replaces it (its timing restarts).
  void schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                const std::string& key);
  // Once, after `delay` seconds.
  void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
  // Safe from inside the callback itself.
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 protected:
  // Marks the children list for re-sorting (after a child's z changed).
  void sortChildrenIfNeeded() const;

 private:
  void insertChild(Node* child, int z);
  void detachChild(size_t index, bool cleanup);
  int64_t nextArrival();
  void childrenChanged(const Node* child) const;
  bool subtreeListens() const;
  // Bumped whenever the running scene's tree changes (a child added, removed
  // or reordered) or a node enters or leaves the running state, so the event
  // dispatcher knows its cached listener order is stale.
  static uint64_t graphVersion();
  static void graphChanged();

  std::string name_;
  int tag_ = kInvalidTag;
  std::string userData_;
  RefPtr<Ref> userObject_;

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  int localZOrder_ = 0;
  int64_t orderOfArrival_ = 0;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float rotation_ = 0.f;
  float skewX_ = 0.f, skewY_ = 0.f;
  bool ignoreAnchorPointForPosition_ = false;
  // getNodeToParentTransform() of the values above, asked for every
  // ancestor of each point converted; every setter of them clears it.
  mutable bool transformValid_ = false;
  mutable AffineTransform transform_;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_ = Color3B::WHITE;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  bool opacityModifyRGB_ = false;

  bool running_ = false;
  bool hasListeners_ = false;
  // Set by the action manager once an action has run on this node, so a
  // node that never had one (most of a torn-down scene) skips its lookups.
  bool hadActions_ = false;
  // The action manager's record of this node, valid while
  // actionManagerSerial_ names the manager that made it (the director
  // replaces its manager on reset; serials are never reused).
  void* actionEntry_ = nullptr;
  uint32_t actionManagerSerial_ = 0;
  friend class EventDispatcher;
  friend class ActionManager;
};

}  // namespace engine
