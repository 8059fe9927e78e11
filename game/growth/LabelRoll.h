#pragma once
// Rolls a label's number from what it shows to a target over a time, as the
// currency header does: a hidden node under the label counts each frame.
// A new roll on the same label restarts from the value shown.
#include <functional>

#include "engine/Node.h"

class LabelRoll : public engine::Node {
 public:
  static constexpr int kTag = 875413248;

  // Duration 0 (or less) sets the target at once. Null label: nothing.
  static void StartByDuration(engine::Node* label, int target, float duration, std::function<void()> finished);
  static bool IsRolling(const engine::Node* label);

 private:
  void Step(float dt);

  int start_ = 0;
  int target_ = 0;
  float duration_ = 0.f;
  float elapsed_ = 0.f;
  std::function<void()> finished_;
};
