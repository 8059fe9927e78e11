#pragma once
// Fades an owner starts over and over (a preview redrawn at every step of
// a connection). A fade the action manager is done with serves again
// instead of a new one each time: a fade is free once only the pool holds
// it. Handed out round the ring, as fades end in about the order they
// started.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class FadeTo;
}

class FadePool {
 public:
  FadePool() = default;
  FadePool(const FadePool&) = delete;
  FadePool& operator=(const FadePool&) = delete;
  ~FadePool() { Clear(); }

  // A fade of `seconds` to `opacity` with `tag` (-1: none), not started;
  // null when out of memory. The pool keeps its own reference.
  engine::FadeTo* Make(float seconds, std::uint8_t opacity, int tag = -1);
  // Lets go of every fade (those still running live on while they run).
  void Clear();
  size_t Size() const { return fades_.size(); }

 private:
  std::vector<engine::FadeTo*> fades_;
  size_t next_ = 0;
};
