#pragma once
// Frame callbacks: per-frame updates (ordered by priority, then arrival)
// and keyed timers per (target, key) with interval, repeat and delay.
// A timer fires at most once per frame and gets the time since it last
// fired (or since it was scheduled). Everything may be scheduled or
// unscheduled from inside a callback; new entries start on the next frame.
// Scheduling a live key again replaces the old timer (its timing restarts).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // `paused` applies to a target seen for the first time; a known target
  // keeps its paused / resumed state.
  // Runs repeat + 1 times (REPEAT_FOREVER: until unscheduled); the first
  // call comes after `delay` seconds, the next ones every `interval`
  // seconds (0 = every frame).
  void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // Per-frame update; one per target (a second call changes the priority).
  void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
  // The same for a node whose update(dt) is the callback: called directly
  // (the node held for the call), without a function object between.
  void scheduleUpdate(Node* node, int priority, bool paused);
  void unscheduleUpdate(void* target);
  bool isUpdateScheduled(const void* target) const;

  void unscheduleAllForTarget(void* target);
  void unscheduleAll();

  void pauseTarget(void* target);
  // Pauses a target only when it has (or had) something scheduled: a node
  // leaving the stage with nothing scheduled gets no entry, and what it
  // schedules later starts paused anyway while it is off the stage.
  void pauseTargetIfKnown(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(const void* target) const;

  // Multiplies every dt (1 = normal speed).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // Queues fn to run on the main thread at the start of the next update.
  // Thread-safe; functions queued while the queue runs wait a frame.
  void performFunctionInMainThread(std::function<void()> fn);
  // Runs the queued functions now (called by update; tests may call it).
  void runMainThreadFunctions();

  // One frame: queued functions, per-frame updates, then timers.
  void update(float dt);

  size_t timerCount() const;
  // True while update runs the timers: a timer scheduled now first fires
  // next frame, one scheduled earlier in the frame (before the timers)
  // fires this frame.
  bool isRunningTimers() const { return runningTimers_ > 0; }

 private:
  struct Timer;
  struct UpdateEntry;
  struct TargetState;
  TargetState& state(const void* target);
  const TargetState* findState(const void* target) const;
  void addUpdate(Callback callback, Node* node, void* target, int priority, bool paused);
  void compact();

  std::vector<std::shared_ptr<UpdateEntry>> updates_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::unordered_map<const void*, TargetState> targets_;
  float timeScale_ = 1.f;
  int updating_ = 0;
  int runningTimers_ = 0;
  bool needsCompact_ = false;
  bool updatesDirty_ = false;
  uint64_t arrival_ = 0;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
