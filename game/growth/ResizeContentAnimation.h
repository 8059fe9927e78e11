#pragma once
// Animates a node's content size to a target over a time (the grade bar's
// growth). The running animation is the node's user object, so a newer one
// replaces it.
#include <functional>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Types.h"

class ResizeContentAnimation {
 public:
  static constexpr const char* kScheduleKey = "ResizeContentAnimation::update";

  struct Data : public engine::Ref {
    engine::Size start;
    engine::Size end;
    float duration = 0.f;
    float elapsed = 0.f;
    std::function<void()> finished;
  };

  // Duration 0 (or less) reaches the target on the next frame.
  static void Start(engine::Node* node, float duration, const engine::Size& target, std::function<void()> finished);
  static void update(engine::Node* node, float dt);
  static bool IsRunning(const engine::Node* node);
};
