#pragma once
// Keeps far-off stage decorations and enemies out of the drawing: every
// frame in which the stage has scrolled, nodes beyond the screen (plus a
// margin of 256 points) are detached and near ones put back.
#include <memory>

class CtrlStageRender {
 public:
  CtrlStageRender();
  ~CtrlStageRender();
  // From the current stage layer; schedules the per-frame check on it.
  void Start();
  // One check (what the schedule runs).
  void UpdateCheck();
  static constexpr const char* kScheduleKey = "CtrlStageRender::Impl::updateCheck";
  static constexpr float kMargin = 256.f;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};
