#pragma once
// Named notifications without payload (besides an optional sender object).
// Observers may be added or removed while a notification is posted: removed
// ones are skipped at once, added ones hear the next post.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* sender)>;
  static NotificationCenter* getInstance();

  // One observer per (target, name): adding it again does nothing. When
  // `sender` is set, only posts from that sender are delivered.
  void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
  template <class T>
  void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* sender = nullptr) {
    addObserver(static_cast<Ref*>(target), [target, method](Ref* s) { (target->*method)(s); }, name, sender);
  }
  void removeObserver(Ref* target, const std::string& name);
  // Returns how many observers were removed.
  int removeAllObservers(Ref* target);
  void postNotification(const std::string& name, Ref* sender = nullptr);
  bool hasObserver(const Ref* target, const std::string& name) const;
  size_t observerCount() const;
  void reset();

 private:
  NotificationCenter() = default;
  struct Observer {
    Ref* target;
    Callback callback;
    std::string name;
    Ref* sender;
    bool alive;
  };
  std::vector<Observer*> observers_;
  int posting_ = 0;
};

}  // namespace engine
