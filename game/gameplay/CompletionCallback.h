#pragma once
// A completion callback (sender, data) that runs exactly once per started
// piece of work. Arm() when the work starts, Fire() when it ends; a second
// Fire() for the same start is a bug: debug builds stop on it, release
// builds drop it so a chain never runs twice.
#include <cassert>
#include <functional>
#include <utility>

class CompletionCallback {
 public:
  using Fn = std::function<void(void* sender, void* data)>;

  void Set(Fn fn) { fn_ = std::move(fn); }
  bool IsSet() const { return static_cast<bool>(fn_); }
  void Arm() { armed_ = true; }
  bool IsArmed() const { return armed_; }
  void Fire(void* sender, void* data = nullptr) {
    assert(armed_ && "completion callback called twice for one start");
    if (!armed_) return;
    armed_ = false;
    if (fn_) {
      Fn copy = fn_;  // the callback may replace itself
      copy(sender, data);
    }
  }

 private:
  Fn fn_;
  bool armed_ = false;
};
