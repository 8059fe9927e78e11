#include "engine/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
std::atomic<size_t> g_live{0};
}  // namespace

size_t liveObjectCount() { return g_live.load(); }

Ref::Ref() { ++g_live; }
Ref::~Ref() { --g_live; }

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain of a dead object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release of a dead object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
  std::lock_guard lock(mutex_);
  objects_.push_back(object);
}

void AutoreleasePool::clear() {
  std::vector<Ref*> drained;
  {
    std::lock_guard lock(mutex_);
    drained.swap(objects_);
  }
  // Releasing may destroy objects whose destructors autorelease others;
  // those wait for the next drain.
  for (Ref* r : drained) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  std::lock_guard lock(mutex_);
  for (Ref* r : objects_)
    if (r == object) return true;
  return false;
}

size_t AutoreleasePool::size() const {
  std::lock_guard lock(mutex_);
  return objects_.size();
}

}  // namespace engine
