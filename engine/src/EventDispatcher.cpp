/*
 * Delivers touch, key and custom events to listeners: negative fixed priorities first, then node
 * listeners from front to back, then the remaining fixed ones. While dispatching_ is above zero,
 * added listeners wait in pending_ and removed ones are only unregistered; purge() settles both
 * after the outermost dispatch. The sorted order is cached per type and custom name, and rebuilt
 * when the listeners, the node graph or the running scene change. A touch lives in touches_ from
 * its press until it ends or is cancelled, and listeners that claimed the press hear the rest.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// Asked again right before each delivery, because an earlier callback in the same dispatch may
// have removed, disabled or paused the listener.
bool active(const EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); }

// Custom event names seen at once stay few; this only bounds odd callers.
constexpr size_t kMaxOrderCaches = 64;

// Index of the first child with z >= 0, or the child count when there is none. It stops at the
// first hit, so it relies on the children being sorted by z.
size_t firstFrontOf(const std::vector<Node*>& children) {
  size_t firstFront = 0;
  while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
  return firstFront;
}

// Front-most first is the reverse of draw order: among a node's children
// those with z >= 0 come first, last drawn first, then the node itself,
// then the children below 0, again last drawn first. A node's place is
// thus the list of its ranks on the way down from the scene, ended by its
// own rank among its children; comparing those lists word by word orders
// nodes as a walk over the whole scene would meet them. False when the
// node is not in `scene`.
bool frontToBackPath(const Node* n, const Node* scene, std::vector<uint32_t>& out) {
  // Many paths share one buffer. This one starts here, and a failed climb cuts the buffer back to
  // this point.
  const size_t start = out.size();
  {
    const auto& children = n->getChildren();
    // The node's own rank equals the number of its front children, so it falls right after them.
    // Since each path ends with such a rank, a node and its descendants always differ at some
    // word.
    out.push_back(static_cast<uint32_t>(children.size() - firstFrontOf(children)));
  }
  while (n != scene) {
    const Node* parent = n->getParent();
    if (parent == nullptr) {
      out.resize(start);
      return false;
    }
    const auto& siblings = parent->getChildren();
    const auto it = std::find(siblings.begin(), siblings.end(), n);
    if (it == siblings.end()) {
      out.resize(start);
      return false;
    }
    const size_t i = static_cast<size_t>(it - siblings.begin());
    const size_t firstFront = firstFrontOf(siblings);
    const size_t size = siblings.size();
    // For children with z -2, -1, 0 and 5 the ranks are 4, 3, 1 and 0. The gap at 2 is the
    // parent's own place, between its front and back children.
    out.push_back(static_cast<uint32_t>(i >= firstFront ? size - 1 - i : size - firstFront + 1 + (firstFront - 1 - i)));
    n = parent;
  }
  // Ranks were collected from the node upwards; the comparison has to start at the scene.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  return true;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); purge(); }

void EventDispatcher::add(EventListener* listener) {
  if (listener == nullptr) return;
  if (listener->registered_) {
    logError("engine", "addEventListener: the listener is already registered");
    return;
  }
  // This one reference belongs to whichever list holds the listener, and is dropped when it leaves
  // that list.
  listener->retain();
  listener->registered_ = true;
  // Rising numbers, used to break ties between equal fixed priorities.
  listener->arrival_ = ++arrival_;
  // Moves the version on, which makes the cached orders stale.
  EventListener::stateChanged();
  // A listener added from a callback hears nothing until the outermost dispatch is over, nested
  // events included.
  if (dispatching_ > 0)
    pending_.push_back(listener);
  else
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (listener == nullptr || node == nullptr) return;
  // add() checks this as well, but by then the fields below would have been overwritten on a
  // listener in use.
  if (listener->registered_) {
    logError("engine", "addEventListener: the listener is already registered");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // A listener on a node that is not running starts out paused, until
  // resumeEventListenersForTarget() reaches it.
  listener->paused_ = !node->isRunning();
  // Means the node may have listeners. Removing a single listener leaves it set; its use is to
  // spare the search on nodes that never had one.
  node->hasListeners_ = true;
  add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (listener == nullptr) return;
  if (listener->registered_) {
    logError("engine", "addEventListener: the listener is already registered");
    return;
  }
  listener->node_ = nullptr;
  // Zero is what node listeners carry, so a fixed listener asking for 0 gets 1 and is heard after
  // them.
  listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
  listener->paused_ = false;
  add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
  EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
  addEventListenerWithFixedPriority(l, 1);
  return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener == nullptr || !listener->registered_) return;
  // Takes effect at once: active() now fails, so a dispatch in progress skips the listener even
  // though it is still in the order.
  listener->registered_ = false;
  EventListener::stateChanged();
  listener->node_ = nullptr;
  if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
    static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
  if (dispatching_ > 0) {
    // The reference stays with the list until purge(), so the orders being walked further up the
    // stack keep valid pointers.
    dirty_ = true;  // dropped once the dispatch is over
    return;
  }
  auto drop = [listener](std::vector<EventListener*>& v) {
    auto it = std::find(v.begin(), v.end(), listener);
    if (it == v.end()) return false;
    v.erase(it);
    listener->release();
    return true;
  };
  // A listener sits in one of the two lists, so the reference is released once.
  if (!drop(listeners_)) drop(pending_);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  if (node->hasListeners_) {
    // Collected first, since removeEventListener() erases from the very vectors being searched.
    std::vector<EventListener*> matches;
    for (auto* v : {&listeners_, &pending_})
      for (EventListener* l : *v)
        if (l->registered_ && l->node_ == node) matches.push_back(l);
    for (EventListener* l : matches) removeEventListener(l);
    node->hasListeners_ = false;
  }
  if (recursive)
    for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  std::vector<EventListener*> matches;
  for (auto* v : {&listeners_, &pending_})
    for (EventListener* l : *v)
      if (l->registered_ && l->type_ == EventListener::Type::CUSTOM && l->id_ == eventName) matches.push_back(l);
  for (EventListener* l : matches) removeEventListener(l);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
  std::vector<EventListener*> matches;
  for (auto* v : {&listeners_, &pending_})
    for (EventListener* l : *v)
      if (l->registered_ && l->type_ == type) matches.push_back(l);
  for (EventListener* l : matches) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all;
  for (auto* v : {&listeners_, &pending_})
    for (EventListener* l : *v)
      if (l->registered_) all.push_back(l);
  for (EventListener* l : all) removeEventListener(l);
  // Touches are let go without a cancel event. A dispatchTouch() in progress keeps its own
  // reference and afterwards finds the map entry gone, so it does not release the touch again.
  for (auto& [id, t] : touches_) t->release();
  touches_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  if (node->hasListeners_)
    for (auto* v : {&listeners_, &pending_})
      for (EventListener* l : *v)
        if (l->node_ == node) l->paused_ = true;
  if (recursive)
    for (Node* c : node->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  if (node->hasListeners_)
    for (auto* v : {&listeners_, &pending_})
      for (EventListener* l : *v)
        if (l->node_ == node) l->paused_ = false;
  if (recursive)
    for (Node* c : node->getChildren()) resumeEventListenersForTarget(c, true);
}

void EventDispatcher::purge() {
  // Inside a dispatch, listeners may still be in use by a loop, so nothing is released until the
  // count is back at zero.
  if (dispatching_ > 0) return;
  dirty_ = false;
  std::erase_if(listeners_, [](EventListener* l) {
    if (l->registered_) return false;
    l->release();
    return true;
  });
  // Listeners added during a dispatch join now, so the order changes.
  if (!pending_.empty()) EventListener::stateChanged();
  // A listener added and removed within the same dispatch was never in listeners_; only its
  // reference has to go.
  for (EventListener* l : pending_) {
    if (l->registered_)
      listeners_.push_back(l);
    else
      l->release();
  }
  pending_.clear();
}

// Returns a shared, read-only order. A nested dispatch may replace or clear the cache entry
// meanwhile, and the outer loop still walks the vector it holds.
EventDispatcher::Order EventDispatcher::ordered(EventListener::Type type, const std::string& customName) {
  const uint64_t listenerVersion = EventListener::stateVersion();
  const uint64_t graphVersion = Node::graphVersion();
  const Node* scene = Director::getInstance()->getRunningScene();
  static const std::string kNoName;
  // Types other than CUSTOM ignore the name, so each of them gets a single cache entry.
  const std::string& name = type == EventListener::Type::CUSTOM ? customName : kNoName;
  auto it = std::find_if(orderCaches_.begin(), orderCaches_.end(),
                         [&](const OrderCache& c) { return c.type == type && c.customName == name; });
  if (it != orderCaches_.end()) {
    // All three must match. The scene is compared too, because the order holds only node listeners
    // that are inside the running one.
    if (it->listenerVersion == listenerVersion && it->graphVersion == graphVersion && it->scene == scene)
      return it->order;
  } else {
    // Dropping all the entries costs no more than a rebuild of each on its next use.
    if (orderCaches_.size() >= kMaxOrderCaches) orderCaches_.clear();
    orderCaches_.push_back(OrderCache{type, name, 0, 0, nullptr, nullptr});
    it = orderCaches_.end() - 1;
  }
  it->listenerVersion = listenerVersion;
  it->graphVersion = graphVersion;
  it->scene = scene;
  // Makes a new vector and leaves the old one untouched, since a loop may still be reading it.
  it->order = std::make_shared<const std::vector<EventListener*>>(buildOrder(type, name));
  return it->order;
}

std::vector<EventListener*> EventDispatcher::buildOrder(EventListener::Type type, const std::string& customName) const {
  // Three groups, joined at the end as below, onNodes, above. Appending to below avoids a fourth
  // vector.
  std::vector<EventListener*> below, above, onNodes;
  // Disabled and paused listeners keep their place: the dispatch skips them,
  // so switching one on or off needs no new order.
  for (EventListener* l : listeners_) {
    if (l->type_ != type || !l->registered_) continue;
    if (type == EventListener::Type::CUSTOM && l->id_ != customName) continue;
    if (l->node_)
      onNodes.push_back(l);  // listeners_ is in arrival order
    else if (l->fixedPriority_ < 0)
      below.push_back(l);
    else
      above.push_back(l);
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    // Lower numbers are heard first, so -5 comes before -1; equal ones go by arrival.
    return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->arrival_ < b->arrival_;
  };
  std::stable_sort(below.begin(), below.end(), byPriority);
  std::stable_sort(above.begin(), above.end(), byPriority);
  // Nodes outside the running scene hear nothing. Node listeners go front
  // to back; those of one node keep their arrival order.
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!onNodes.empty() && scene) {
    struct Placed {
      EventListener* listener;
      // Positions and not iterators, because paths may reallocate while it grows.
      size_t begin, end;  // its node's path in `paths`
    };
    std::vector<uint32_t> paths;
    std::vector<Placed> placed;
    for (EventListener* l : onNodes) {
      if (!l->node_->hasListeners_) continue;
      const size_t begin = paths.size();
      if (frontToBackPath(l->node_, scene, paths)) placed.push_back({l, begin, paths.size()});
    }
    // The sort has to be stable: listeners on one node have equal paths, and only their place in
    // the input keeps the arrival order.
    std::stable_sort(placed.begin(), placed.end(), [&paths](const Placed& a, const Placed& b) {
      return std::lexicographical_compare(paths.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                          paths.begin() + static_cast<std::ptrdiff_t>(a.end),
                                          paths.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                          paths.begin() + static_cast<std::ptrdiff_t>(b.end));
    });
    for (const Placed& p : placed) below.push_back(p.listener);
  }
  below.insert(below.end(), above.begin(), above.end());
  return below;
}

Touch* EventDispatcher::findTouch(int id) const {
  auto it = touches_.find(id);
  return it == touches_.end() ? nullptr : it->second;
}

// A moving or lifting finger is heard only by the listeners that claimed
// it. When that is a single listener its place in the order cannot matter,
// so the order (a walk over the whole scene) is not built for it; it only
// has to be one the order would hold: active, and fixed or in the running
// scene. Null when the full order is needed.
EventDispatcher::Order EventDispatcher::claimerOf(Touch* touch) const {
  EventListener* only = nullptr;
  for (EventListener* l : listeners_) {
    if (l->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
    if (!static_cast<EventListenerTouchOneByOne*>(l)->hasClaimed(touch)) continue;
    // A second claimant makes the order matter. Null asks the caller for the full order, while the
    // empty order returned below means that nobody is to hear the event.
    if (only != nullptr) return nullptr;
    only = l;
  }
  auto order = std::make_shared<std::vector<EventListener*>>();
  if (only == nullptr || !active(only)) return order;
  if (only->node_ != nullptr) {
    // Climbs to the top of the tree; a node that has been taken out of the running scene ends at a
    // different root.
    const Node* root = only->node_;
    while (root->getParent() != nullptr) root = root->getParent();
    if (root != Director::getInstance()->getRunningScene()) return order;
  }
  order->push_back(only);
  return order;
}

void EventDispatcher::dispatchTouch(int id, const Vec2& p, EventTouch::EventCode code) {
  if (!enabled_) return;
  Touch* touch = findTouch(id);
  if (code == EventTouch::EventCode::BEGAN) {
    if (touch) {
      // A new press on a finger that never lifted: end the old one first.
      dispatchTouch(id, touch->getLocation(), EventTouch::EventCode::CANCELLED);
    }
    touch = new Touch();
    // The map holds this reference until the touch ends or is cancelled.
    touches_[id] = touch;
    touch->setTouchInfo(id, p, true);
  } else {
    // This also drops events for a finger whose touch was already cancelled, for instance by a
    // scene change.
    if (touch == nullptr) return;  // moves or ends without a press
    touch->setTouchInfo(id, p, false);
  }
  // A callback may drop the touch from the map, say by removing all listeners or cancelling
  // touches; this keeps it valid to the end of the function.
  RefPtr<Touch> holdTouch(touch);
  EventTouch event;
  event.setEventCode(code);
  event.setTouches({touch});

  ++dispatching_;
  Order order;
  if (code != EventTouch::EventCode::BEGAN) order = claimerOf(touch);
  if (!order) order = ordered(EventListener::Type::TOUCH_ONE_BY_ONE, "");
  for (EventListener* base : *order) {
    if (!active(base)) continue;
    auto* l = static_cast<EventListenerTouchOneByOne*>(base);
    // A callback may release the node it belongs to, and the event still points at it as the
    // current target.
    RefPtr<Node> holdNode(l->node_);
    event.setCurrentTarget(l->node_);
    bool swallow = false;
    if (code == EventTouch::EventCode::BEGAN) {
      if (!l->onTouchBegan) continue;
      // Called through a copy, because the callback may replace or clear the listener's function
      // while it is running.
      auto began = l->onTouchBegan;
      bool claimed = began(touch, &event);
      // Not recorded if the callback removed or disabled its own listener: removal has already
      // cleared the claims, and a pointer added now would outlive the touch.
      if (claimed && l->registered_ && l->enabled_) l->claimed_.push_back(touch);
      // Claiming and swallowing together end the walk, so listeners further back miss the press
      // and cannot claim it.
      swallow = claimed && l->swallow_;
    } else {
      if (!l->hasClaimed(touch)) continue;
      if (code == EventTouch::EventCode::MOVED) {
        if (auto fn = l->onTouchMoved) fn(touch, &event);
      } else {
        // The claim goes before the callback runs, so if that callback cancels all touches, this
        // listener is not told a second time.
        std::erase(l->claimed_, touch);
        if (code == EventTouch::EventCode::ENDED) {
          if (auto fn = l->onTouchEnded) fn(touch, &event);
        } else {
          if (auto fn = l->onTouchCancelled) fn(touch, &event);
        }
      }
      swallow = l->swallow_;
    }
    if (swallow || event.isStopped()) break;
  }
  --dispatching_;

  // Some claimants may not have been reached, being paused or behind one that swallowed. Their
  // claims are erased too, since a later Touch could be allocated at the same address and look
  // claimed.
  if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
    for (auto* v : {&listeners_, &pending_})
      for (EventListener* l : *v)
        if (l->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
          std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimed_, touch);
    auto it = touches_.find(id);
    // A callback may have started a new press under the same id. The map then holds another Touch,
    // which has to stay.
    if (it != touches_.end() && it->second == touch) {
      touches_.erase(it);
      touch->release();
    }
  }
  // Only the outermost dispatch tidies up; a nested one leaves that to its caller.
  if (dispatching_ == 0) purge();
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!enabled_ || event == nullptr) return;
  EventListener::Type type;
  std::string name;
  switch (event->getType()) {
    case Event::Type::CUSTOM:
      type = EventListener::Type::CUSTOM;
      name = static_cast<EventCustom*>(event)->getEventName();
      break;
    case Event::Type::KEYBOARD: type = EventListener::Type::KEYBOARD; break;
    default: {
      auto* te = static_cast<EventTouch*>(event);
      // Each touch goes out separately in an EventTouch built by dispatchTouch(), so listeners do
      // not see the event passed in here.
      for (Touch* t : te->getTouches()) dispatchTouch(t->getId(), t->getLocation(), te->getEventCode());
      return;
    }
  }
  ++dispatching_;
  const Order order = ordered(type, name);
  for (EventListener* l : *order) {
    if (!active(l)) continue;
    RefPtr<Node> holdNode(l->node_);
    event->setCurrentTarget(l->node_);
    if (type == EventListener::Type::CUSTOM) {
      // A copy again, so the callback may change or remove its own listener. Listeners without a
      // function are passed over.
      if (auto fn = static_cast<EventListenerCustom*>(l)->onEvent) fn(static_cast<EventCustom*>(event));
    } else {
      auto* kl = static_cast<EventListenerKeyboard*>(l);
      auto* ke = static_cast<EventKeyboard*>(event);
      auto fn = ke->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
      if (fn) fn(ke->getKeyCode(), event);
    }
    if (event->isStopped()) break;
  }
  --dispatching_;
  if (dispatching_ == 0) purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  // Lives on the stack for this call only, so a listener must not keep the pointer.
  EventCustom event(eventName);
  event.setUserData(userData);
  dispatchEvent(&event);
}

void EventDispatcher::injectTouchBegan(int id, const Vec2& p) { dispatchTouch(id, p, EventTouch::EventCode::BEGAN); }
void EventDispatcher::injectTouchMoved(int id, const Vec2& p) { dispatchTouch(id, p, EventTouch::EventCode::MOVED); }
void EventDispatcher::injectTouchEnded(int id, const Vec2& p) { dispatchTouch(id, p, EventTouch::EventCode::ENDED); }
void EventDispatcher::injectTouchCancelled(int id, const Vec2& p) {
  dispatchTouch(id, p, EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::injectKey(EventKeyboard::KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  dispatchEvent(&event);
}

void EventDispatcher::injectBackKey() {
  // Sends press and release back to back, so listeners for either one react.
  injectKey(EventKeyboard::KeyCode::KEY_BACK, true);
  injectKey(EventKeyboard::KeyCode::KEY_BACK, false);
}

void EventDispatcher::cancelAllTouches() {
  // Copied first, because each cancel erases its touch from the map being walked.
  std::vector<std::pair<int, Vec2>> active;
  for (auto& [id, t] : touches_) active.emplace_back(id, t->getLocation());
  for (auto& [id, p] : active) dispatchTouch(id, p, EventTouch::EventCode::CANCELLED);
}

// Counts pending listeners as well, but not those removed during a dispatch that are still waiting
// for purge().
size_t EventDispatcher::listenerCount() const {
  size_t n = 0;
  for (auto* v : {&listeners_, &pending_})
    for (EventListener* l : *v)
      if (l->registered_) ++n;
  return n;
}

}  // namespace engine
