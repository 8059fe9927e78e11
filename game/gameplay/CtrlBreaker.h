#pragma once
// Breakers: every round each breaker jumps onto a random coloured piece and
// destroys it; its old cell is left for the second fall. Start calls the
// callback (data null) exactly once, when the last breaker has landed (at
// once when none jumps).
#include <functional>
#include <memory>

class CtrlBreaker {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  CtrlBreaker();
  ~CtrlBreaker();
  void SetCallback(Callback callback);
  void Start();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
