#include "entity/FadePool.h"

#include <new>

#include "engine/Action.h"

engine::FadeTo* FadePool::Make(float seconds, std::uint8_t opacity, int tag) {
  // A few looks ahead: past a run of busy ones a new fade is cheaper.
  constexpr size_t kLooks = 4;
  engine::FadeTo* fade = nullptr;
  for (size_t n = 0; n < fades_.size() && n < kLooks && fade == nullptr; ++n) {
    if (next_ >= fades_.size()) next_ = 0;
    engine::FadeTo* f = fades_[next_++];
    if (f->getReferenceCount() == 1) fade = f;
  }
  if (fade == nullptr) {
    // Not autoreleased: the pool's is its only reference until an action
    // manager takes one.
    fade = new (std::nothrow) engine::FadeTo();
    if (fade == nullptr) return nullptr;
    fades_.insert(fades_.begin() + static_cast<std::ptrdiff_t>(next_), fade);
    ++next_;
  }
  fade->initWithDuration(seconds, opacity);
  fade->setTag(tag);
  return fade;
}

void FadePool::Clear() {
  for (engine::FadeTo* f : fades_) f->release();
  fades_.clear();
  next_ = 0;
}
