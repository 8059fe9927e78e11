/*
 * Creates the touch, keyboard and custom event listeners through engine::create, keeps one
 * process-wide change counter, and tracks where a touch began, was and is. stateChanged raises the
 * counter and stateVersion reads it, so a reader can compare two values to learn that something
 * changed.
 */
#include "engine/EventListener.h"

#include <algorithm>
#include <atomic>

#include "engine/Touch.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_listenerVersion{0};
}  // namespace

uint64_t EventListener::stateVersion() { return g_listenerVersion.load(std::memory_order_relaxed); }
void EventListener::stateChanged() { g_listenerVersion.fetch_add(1, std::memory_order_relaxed); }

void EventListener::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The type tag makes this downcast valid; a disabled listener forgets the touches it had
  // claimed.
  if (!enabled && type_ == Type::TOUCH_ONE_BY_ONE) static_cast<EventListenerTouchOneByOne*>(this)->claimed_.clear();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return engine::create<EventListenerTouchOneByOne>(); }

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
  return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return engine::create<EventListenerKeyboard>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
  return engine::create<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
  id_ = eventName;
  onEvent = std::move(callback);
  return true;
}

void Touch::setTouchInfo(int id, const Vec2& p, bool start) {
  id_ = id;
  if (start) {
    start_ = previous_ = location_ = p;
  } else {
    // Save the old location before overwriting it: (1,1), then (5,5), then (9,9) leaves previous
    // (5,5).
    previous_ = location_;
    location_ = p;
  }
}

}  // namespace engine
