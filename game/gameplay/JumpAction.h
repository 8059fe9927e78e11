#pragma once
// The hop of board mechanisms (eruptions, breakers): a Bezier arc that rises
// 0.7 of the distance above both ends, swelling to 1.5 and back on the way,
// at 700 points per second.
#include <functional>

#include "engine/Types.h"

namespace engine {
class Node;
}

class JumpAction {
 public:
  struct Plan {
    float duration = 0.f;  // seconds
    engine::Vec2 control1, control2, end;
  };
  static constexpr float kSpeed = 700.f;
  static constexpr float kRise = 0.7f;
  static constexpr float kPeakScale = 1.5f;
  static constexpr int kActionTag = 0x7A3B;

  static Plan PlanFor(const engine::Vec2& start, const engine::Vec2& target);
  // Runs the jump on node; callback exactly once: when the move has ended,
  // or on the next frame when the node's actions are stopped first.
  static void Jump(engine::Node* node, const engine::Vec2& target, std::function<void()> callback);
};
