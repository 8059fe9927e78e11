#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Frame times add up in float: six frames of 1/60 s must reach 0.1 s.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

struct Scheduler::Timer {
  void* target = nullptr;
  std::string key;
  Callback callback;
  float interval = 0.f;
  unsigned int repeat = 0;
  float delay = 0.f;
  float elapsed = 0.f;
  unsigned int fired = 0;
  bool useDelay = false;
  bool alive = true;
  TargetState* state = nullptr;
};

struct Scheduler::UpdateEntry {
  void* target = nullptr;
  Callback callback;
  Node* node = nullptr;  // set instead of the callback: node->update(dt)
  int priority = 0;
  uint64_t arrival = 0;
  bool alive = true;
  TargetState* state = nullptr;
};

struct Scheduler::TargetState {
  bool paused = false;
  std::unordered_map<std::string, std::shared_ptr<Timer>> timers;
  std::shared_ptr<UpdateEntry> update;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::state(const void* target) { return targets_[target]; }

const Scheduler::TargetState* Scheduler::findState(const void* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : &it->second;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
  if (!callback) {
    logError("engine", "schedule: empty callback for key '" + key + "'");
    return;
  }
  // `paused` sets the state of a target the scheduler does not know yet; a
  // known target keeps its paused state.
  auto [where, inserted] = targets_.try_emplace(target);
  TargetState& st = where->second;
  if (inserted) st.paused = paused;
  auto& slot = st.timers[key];
  if (slot && slot->alive) {
    // Rescheduling a live key replaces it; a timer being called right now
    // stays valid until its call returns.
    slot->alive = false;
    needsCompact_ = true;
  }
  auto t = std::make_shared<Timer>();
  t->target = target;
  t->key = key;
  t->callback = std::move(callback);
  t->interval = std::max(0.f, interval);
  t->repeat = repeat;
  t->delay = std::max(0.f, delay);
  t->useDelay = delay > 0.f;
  t->state = &st;
  slot = t;
  timers_.push_back(std::move(t));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
  schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  auto t = it->second.timers.find(key);
  if (t == it->second.timers.end()) return;
  t->second->alive = false;
  it->second.timers.erase(t);
  needsCompact_ = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  const TargetState* st = findState(target);
  if (!st) return false;
  auto t = st->timers.find(key);
  return t != st->timers.end() && t->second->alive;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
  addUpdate(std::move(callback), nullptr, target, priority, paused);
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
  addUpdate(nullptr, node, node, priority, paused);
}

void Scheduler::addUpdate(Callback callback, Node* node, void* target, int priority, bool paused) {
  auto [where, inserted] = targets_.try_emplace(target);
  TargetState& st = where->second;
  if (inserted) st.paused = paused;
  if (st.update && st.update->alive) {
    st.update->alive = false;
    needsCompact_ = true;
  }
  auto e = std::make_shared<UpdateEntry>();
  e->target = target;
  e->callback = std::move(callback);
  e->node = node;
  e->priority = priority;
  e->arrival = ++arrival_;
  e->state = &st;
  st.update = e;
  updates_.push_back(std::move(e));
  updatesDirty_ = true;
}

void Scheduler::unscheduleUpdate(void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end() || !it->second.update) return;
  it->second.update->alive = false;
  it->second.update.reset();
  needsCompact_ = true;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
  const TargetState* st = findState(target);
  return st && st->update && st->update->alive;
}

void Scheduler::unscheduleAllForTarget(void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  for (auto& [key, t] : it->second.timers) t->alive = false;
  if (it->second.update) it->second.update->alive = false;
  targets_.erase(it);
  needsCompact_ = true;
  if (updating_ == 0 && timers_.size() > 64) compact();
}

void Scheduler::unscheduleAll() {
  for (auto& t : timers_) t->alive = false;
  for (auto& u : updates_) u->alive = false;
  targets_.clear();
  needsCompact_ = true;
  if (updating_ == 0) compact();
}

void Scheduler::pauseTarget(void* target) { state(target).paused = true; }

void Scheduler::pauseTargetIfKnown(void* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  const TargetState* st = findState(target);
  return st && st->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(fn));
}

void Scheduler::runMainThreadFunctions() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(queueMutex_);
    run.swap(queue_);
  }
  for (auto& fn : run)
    if (fn) fn();
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (auto& t : timers_)
    if (t->alive) ++n;
  return n;
}

void Scheduler::compact() {
  needsCompact_ = false;
  std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->alive; });
  std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& u) { return !u->alive; });
}

void Scheduler::update(float dt) {
  dt *= timeScale_;
  runMainThreadFunctions();
  ++updating_;

  if (updatesDirty_) {
    // The entries are in order up to those added since the last frame, which
    // came in arrival order: each is moved into its place (the order is
    // total, so this is the stable sort's result without sorting it all).
    auto before = [](const std::shared_ptr<UpdateEntry>& a, const std::shared_ptr<UpdateEntry>& b) {
      return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
    };
    for (auto it = std::is_sorted_until(updates_.begin(), updates_.end(), before); it != updates_.end(); ++it) {
      auto place = std::upper_bound(updates_.begin(), it, *it, before);
      std::rotate(place, it, it + 1);
    }
    updatesDirty_ = false;
  }
  // Entries added by callbacks start next frame. Nothing leaves the lists
  // while they run (compact() waits for the frame's end), so each entry is
  // reached through its slot without holding a count of its own.
  size_t n = updates_.size();
  for (size_t i = 0; i < n; ++i) {
    UpdateEntry* e = updates_[i].get();
    if (!e->alive || e->state->paused) continue;
    if (Node* node = e->node) {
      // The update may remove (and so release) the node.
      node->retain();
      node->update(dt);
      node->release();
    } else {
      e->callback(dt);
    }
  }

  n = timers_.size();
  ++runningTimers_;
  for (size_t i = 0; i < n; ++i) {
    Timer* t = timers_[i].get();
    if (!t->alive || t->state->paused) continue;
    t->elapsed += dt;
    float due = t->useDelay ? t->delay : t->interval;
    if (t->elapsed + kTimeEpsilon < due) continue;
    float passed = t->elapsed;
    // Keep the overshoot so the cadence holds, but never queue a backlog:
    // a timer fires at most once per frame.
    t->elapsed -= due;
    if (t->elapsed < 0.f || t->elapsed + kTimeEpsilon >= t->interval) t->elapsed = 0.f;
    t->useDelay = false;
    ++t->fired;
    if (t->repeat != REPEAT_FOREVER && t->fired > t->repeat) {
      // Last run: gone before the call, so the callback may schedule the
      // same key again.
      t->alive = false;
      needsCompact_ = true;
      auto st = targets_.find(t->target);
      if (st != targets_.end()) {
        auto slot = st->second.timers.find(t->key);
        if (slot != st->second.timers.end() && slot->second.get() == t) st->second.timers.erase(slot);
      }
    }
    t->callback(passed);
  }
  --runningTimers_;

  --updating_;
  if (needsCompact_ && updating_ == 0) compact();
}

}  // namespace engine
