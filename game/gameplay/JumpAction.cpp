/*
 * Moves a node along a Bezier arc while a second action scales it up and back. PlanFor works out
 * the time and the curve, and Jump runs both actions under one tag. The callback travels in a
 * shared Landing, whose destructor covers a move that never finishes.
 */
#include "gameplay/JumpAction.h"

#include <memory>
#include <utility>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace {
// Calls the landing exactly once: when the move ends, or on the next frame
// when the move is dropped before it ends (the node's actions stopped).
struct Landing {
  explicit Landing(std::function<void()> fn) : callback(std::move(fn)) {}
  Landing(const Landing&) = delete;
  Landing& operator=(const Landing&) = delete;
  ~Landing() {
    // Empty after a normal landing, so nothing is called twice.
    if (!callback) return;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(callback));
  }
  void Land() {
    // Taken out before the call, so the destructor finds nothing left. The explicit null is needed
    // because a moved-from std::function has no guaranteed state.
    auto fn = std::move(callback);
    callback = nullptr;
    if (fn) fn();
  }
  std::function<void()> callback;
};
}  // namespace

// From (0, 0) to (100, 0) the distance is 100: about 0.14 seconds, with control points (0, 70) and
// (100, 70).
JumpAction::Plan JumpAction::PlanFor(const engine::Vec2& start, const engine::Vec2& target) {
  Plan plan;
  const float d = start.distance(target);
  plan.duration = d / kSpeed;
  plan.control1 = engine::Vec2(start.x, start.y + kRise * d);
  plan.control2 = engine::Vec2(target.x, target.y + kRise * d);
  plan.end = target;
  return plan;
}

void JumpAction::Jump(engine::Node* node, const engine::Vec2& target, std::function<void()> callback) {
  if (node == nullptr) {
    if (callback) callback();
    return;
  }
  Plan plan = PlanFor(node->getPosition(), target);
  auto* scale = engine::Sequence::create(engine::ScaleTo::create(plan.duration * 0.5f, kPeakScale),
                                         engine::ScaleTo::create(plan.duration * 0.5f, 1.f));
  scale->setTag(kActionTag);
  engine::BezierConfig bezier;
  bezier.controlPoint_1 = plan.control1;
  bezier.controlPoint_2 = plan.control2;
  bezier.endPosition = plan.end;
  // Shared because a std::function may be copied; the destructor runs only when the last copy
  // goes.
  auto landing = std::make_shared<Landing>(std::move(callback));
  auto* move = engine::Sequence::create(engine::BezierTo::create(plan.duration, bezier),
                                        engine::CallFunc::create([landing] { landing->Land(); }));
  move->setTag(kActionTag);
  node->runAction(scale);
  node->runAction(move);
}
