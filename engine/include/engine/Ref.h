#pragma once
// Intrusive reference counting. A new Ref starts with one reference owned by
// its creator; autorelease() hands that reference to the pool, which gives it
// back at the end of the frame. Containers (node children, action lists)
// retain what they hold.
#include <atomic>
#include <cassert>
#include <cstddef>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Inline: every frame retains and releases each updated node and action.
  void retain() {
    assert(referenceCount_ > 0 && "retain of a dead object");
    ++referenceCount_;
  }
  // Deletes the object when the count drops to zero.
  void release() {
    assert(referenceCount_ > 0 && "release of a dead object");
    if (--referenceCount_ == 0) delete this;
  }
  // Adds the object to the current autorelease pool; returns this.
  Ref* autorelease();
  unsigned int getReferenceCount() const { return referenceCount_; }

 protected:
  Ref();

 private:
  unsigned int referenceCount_ = 1;
};

// Objects waiting for their release at the end of the frame. The director
// drains the pool after each frame; tests may drain it themselves.
// The pool itself is thread-safe, but a drain on the main thread may free an
// object another thread has just made: worker threads make objects with
// new + init and hold their own reference (or hand the work to the main
// thread with Director::performInMainThread).
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object);
  // Releases every object added so far (objects autoreleased while draining
  // wait for the next drain).
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const;

 private:
  AutoreleasePool() = default;
  // Every create() goes through the pool and other threads almost never
  // do: a spin lock costs a fraction of a mutex when nobody waits.
  class SpinLock {
   public:
    void lock() {
      while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { flag_.clear(std::memory_order_release); }

   private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
  };
  mutable SpinLock mutex_;
  std::vector<Ref*> objects_;
  // The last drain's list, kept for its capacity: a frame's objects then
  // go into memory the pool already has.
  std::vector<Ref*> spare_;
};

// Number of Ref objects alive in the process (tests prove nothing leaks).
size_t liveObjectCount();

// Create-and-init: nothrow allocation, init(args...) returning bool,
// autorelease. Returns nullptr when allocation or init fails.
template <class T, class... A>
T* create(A&&... args) {
  T* object = new (std::nothrow) T();
  if (object == nullptr) return nullptr;
  if (!object->init(std::forward<A>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// Holds one reference to a Ref (or nothing).
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }
  RefPtr(const RefPtr& o) : ptr_(o.ptr_) { if (ptr_) ptr_->retain(); }
  RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& o) : ptr_(o.get()) { if (ptr_) ptr_->retain(); }
  ~RefPtr() { if (ptr_) ptr_->release(); }

  RefPtr& operator=(const RefPtr& o) { reset(o.ptr_); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) {
      T* old = ptr_;
      ptr_ = o.ptr_;
      o.ptr_ = nullptr;
      if (old) old->release();
    }
    return *this;
  }
  RefPtr& operator=(T* p) { reset(p); return *this; }
  RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

  void reset(T* p = nullptr) {
    if (p) p->retain();
    T* old = ptr_;
    ptr_ = p;
    if (old) old->release();
  }
  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const { return ptr_ == p; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace engine
