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
    drained.swap(spare_);
    drained.swap(objects_);  // objects_ takes the spare capacity
  }
  // Releasing may destroy objects whose destructors autorelease others;
  // those wait for the next drain.
  for (Ref* r : drained) r->release();
  drained.clear();
  std::lock_guard lock(mutex_);
  // A nested drain (a destructor clearing the pool) may have left its own.
  if (drained.capacity() > spare_.capacity()) spare_.swap(drained);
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
