#pragma once
// Listeners registered with the event dispatcher.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
  Type getType() const { return type_; }
  // A disabled listener receives nothing (and keeps no claimed touches).
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Paused when its node is not in the running scene.
  bool isPaused() const { return paused_; }
  bool isRegistered() const { return registered_; }
  Node* getSceneGraphNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  // For custom listeners: the event name.
  const std::string& getListenerId() const { return id_; }

 protected:
  explicit EventListener(Type t) : type_(t) {}

  friend class EventDispatcher;
  // Bumped whenever a listener is added or removed: the dispatcher's cached
  // delivery order holds every registered listener, and switching one off
  // or pausing it only makes the dispatch skip it, so those leave it alone.
  static uint64_t stateVersion();
  static void stateChanged();

  Type type_;
  std::string id_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  uint64_t arrival_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
  bool init() { return true; }

  // Returning true claims the touch: its moved / ended / cancelled come here.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  // A swallowing listener that claims a touch hides it (and its moves and
  // end) from the listeners after it. May change at any time.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  bool hasClaimed(const Touch* touch) const;

 private:
  friend class EventDispatcher;
  friend class EventListener;
  bool swallow_ = false;
  std::vector<Touch*> claimed_;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
  bool init() { return true; }
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
  EventListenerCustom() : EventListener(Type::CUSTOM) {}
  bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
  std::function<void(EventCustom*)> onEvent;
};

}  // namespace engine
