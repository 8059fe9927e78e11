/*
 * Counts a label's number up or down by hanging a scheduled, invisible node under it. The child's
 * tag marks a roll in progress, and removing that child cancels the roll without calling its
 * callback.
 */
#include "growth/LabelRoll.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "growth/GrowthUiHelper.h"

void LabelRoll::StartByDuration(engine::Node* label, int target, float duration, std::function<void()> finished) {
  if (label == nullptr) return;
  label->removeChildByTag(kTag, true);
  if (duration <= 0.f) {
    GrowthUiHelper::SetText(label, std::to_string(target));
    if (finished) finished();
    return;
  }
  auto* roll = engine::create<LabelRoll>();
  if (roll == nullptr) return;
  // Text that does not begin with a number reads as 0.
  roll->start_ = std::atoi(GrowthUiHelper::GetText(label).c_str());
  roll->target_ = target;
  roll->duration_ = duration;
  roll->finished_ = std::move(finished);
  roll->setVisible(false);
  label->addChild(roll, 0, kTag);
  roll->schedule([roll](float dt) { roll->Step(dt); }, "NumberRoll::update");
}

bool LabelRoll::IsRolling(const engine::Node* label) { return label != nullptr && label->getChildByTag(kTag); }

void LabelRoll::Step(float dt) {
  elapsed_ += dt;
  const float t = std::min(elapsed_ / duration_, 1.f);
  engine::Node* label = getParent();
  // The cast drops the fraction: from 10 to 20 at t = 0.25 shows 12, from 20 to 10 shows 18.
  const int value = start_ + static_cast<int>(static_cast<float>(target_ - start_) * t);
  if (label != nullptr) GrowthUiHelper::SetText(label, std::to_string(value));
  if (t < 1.f) return;
  unschedule("NumberRoll::update");
  auto finished = std::move(finished_);
  // Keeps this node alive until the end of the step.
  engine::RefPtr<engine::Node> self(this);
  removeFromParentAndCleanup(true);
  // Called after the removal, so the callback can start a new roll on this label.
  if (finished) finished();
}
