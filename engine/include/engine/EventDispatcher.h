#pragma once
// Delivers touch, keyboard and custom events to listeners.
//
// Order for every event: fixed-priority listeners below 0 (lowest first),
// then scene-graph listeners front-most node first (reverse draw order),
// then fixed-priority listeners from 0 up; equal priorities in the order
// added. Listeners of nodes that are not in the running scene are paused.
// Listeners may be added, removed, enabled or disabled during a dispatch:
// removed ones are skipped at once, added ones hear the next event.
// The order is worked out once and kept until a listener is added or removed
// or the running scene's tree changes (a listening node added, removed,
// reordered, entered or left); switching a listener off or pausing it keeps it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The listener is retained until removed; a listener can be added once.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority 0 is not allowed for fixed listeners (it is taken as 1).
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  // A custom listener with fixed priority 1.
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);

  void removeEventListener(EventListener* listener);
  // Listeners bound to the node (and its descendants when recursive).
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeEventListenersForType(EventListener::Type type);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  // Synthetic input in design coordinates (tests, the bot, backends).
  void injectTouchBegan(int id, const Vec2& designPoint);
  void injectTouchMoved(int id, const Vec2& designPoint);
  void injectTouchEnded(int id, const Vec2& designPoint);
  void injectTouchCancelled(int id, const Vec2& designPoint);
  // Back key pressed and released.
  void injectBackKey();
  void injectKey(EventKeyboard::KeyCode key, bool pressed);
  // Ends every active touch with a cancel (scene change, focus loss).
  void cancelAllTouches();

  size_t listenerCount() const;
  bool isDispatching() const { return dispatching_ > 0; }

 private:
  using Order = std::shared_ptr<const std::vector<EventListener*>>;
  // Delivery order, rebuilt only when listeners or the scene graph changed.
  // Callers keep the returned snapshot for the whole dispatch, so a nested
  // dispatch that rebuilds it leaves theirs intact.
  struct OrderCache {
    EventListener::Type type;
    std::string customName;
    uint64_t listenerVersion;
    uint64_t graphVersion;
    const Node* scene;
    Order order;
  };

  void add(EventListener* listener);
  Order ordered(EventListener::Type type, const std::string& customName);
  Order claimerOf(Touch* touch) const;
  std::vector<EventListener*> buildOrder(EventListener::Type type, const std::string& customName) const;
  void dispatchTouch(int id, const Vec2& p, EventTouch::EventCode code);
  void purge();
  Touch* findTouch(int id) const;

  std::vector<EventListener*> listeners_;
  std::vector<EventListener*> pending_;
  std::map<int, Touch*> touches_;
  std::vector<OrderCache> orderCaches_;
  int dispatching_ = 0;
  bool enabled_ = true;
  bool dirty_ = false;
  uint64_t arrival_ = 0;
};

}  // namespace engine
