/*
 * Delivers named notifications synchronously to registered callbacks, in the order they were
 * added. Removal only marks an entry dead; the entry is deleted once no post is running, so a
 * callback may remove observers, itself included, while postNotification() walks the list. The
 * posting_ count ties these methods together.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter center;
  return &center;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
  // The sender is not part of the identity: a second live registration with the same target and
  // name is dropped, even for another sender.
  if (!callback || hasObserver(target, name)) return;
  observers_.push_back(new Observer{target, std::move(callback), name, sender, true});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  for (Observer* o : observers_)
    if (o->alive && o->target == target && o->name == name) o->alive = false;
  // Erasing during a post would shift the indices its loop relies on, so the sweep is then left to
  // the outermost post.
  if (posting_ == 0)
    std::erase_if(observers_, [](Observer* o) {
      if (o->alive) return false;
      delete o;
      return true;
    });
}

int NotificationCenter::removeAllObservers(Ref* target) {
  int n = 0;
  for (Observer* o : observers_)
    if (o->alive && o->target == target) {
      o->alive = false;
      ++n;
    }
  if (posting_ == 0)
    std::erase_if(observers_, [](Observer* o) {
      if (o->alive) return false;
      delete o;
      return true;
    });
  return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* sender) {
  ++posting_;
  // Observers added by a callback hear the next post.
  size_t n = observers_.size();
  for (size_t i = 0; i < n; ++i) {
    Observer* o = observers_[i];
    if (!o->alive || o->name != name) continue;
    // A null registered sender matches every post of that name.
    if (o->sender != nullptr && o->sender != sender) continue;
    auto fn = o->callback;
    fn(sender);
  }
  // Posts can nest: an inner one only brings the count from 2 to 1 and deletes nothing.
  if (--posting_ == 0)
    std::erase_if(observers_, [](Observer* o) {
      if (o->alive) return false;
      delete o;
      return true;
    });
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
  for (Observer* o : observers_)
    if (o->alive && o->target == target && o->name == name) return true;
  return false;
}

size_t NotificationCenter::observerCount() const {
  return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(), [](Observer* o) { return o->alive; }));
}

void NotificationCenter::reset() {
  for (Observer* o : observers_) o->alive = false;
  if (posting_ == 0)
    std::erase_if(observers_, [](Observer* o) {
      delete o;
      return true;
    });
}

}  // namespace engine
