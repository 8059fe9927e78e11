#pragma once
// Skill data of a role (charge toward its skill) or an enemy (rounds since
// its last release), and the arc on which a skill entity is thrown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "entity/Entity.h"

class ComSkillable : public Component {
 public:
  // (sender: this component, or null once it is gone; data: the thrown entity)
  using Callback = std::function<void(void* sender, void* data)>;

  ComSkillable();
  ~ComSkillable() override;

  // Flies entity from its position to target on an arc after the launch
  // delay, lands it ("Ground") and calls callback exactly once: when both the
  // move and the scaling have finished, or at once (next frame) when the
  // throw is cut short - the entity thrown again, its actions stopped, or it
  // removed from the scene in flight.
  void ThrowSkill(Entity* entity, const engine::Vec2& target, Callback callback);
  size_t GetThrowsInFlight() const;

  // The charge is full once it reaches the need; a need of 0 is always full.
  bool IsChargeFull() const { return charge >= need; }
  void ResetCharge() { charge = 0; }

  // Shape of one throw, for tests and the debug draw.
  struct Arc {
    engine::Vec2 control1, control2, end;
    float duration = 0.f;  // seconds
    float peakScale = 1.f;
  };
  static Arc ArcFor(const engine::Vec2& start, const engine::Vec2& target);

  int charge = 0;
  int need = 0;
  int releaseCount = 1;
  std::string skillEntityId;
  std::vector<std::string> skillFormNames;
  int additionalAttackValue = 0;
  engine::Vec2 launchPoint;
  float launchDelay = 0.f;

  static constexpr int kThrowActionTag = 0x5C11;

  struct Impl;  // the throws in flight (outlive the component while cut throws finish)

 private:
  std::shared_ptr<Impl> impl_;
};
