#pragma once
// One melee role's attack: ready, rush to the enemy, hit (the damage and the
// way back run side by side), done when both have reported. Each attacking
// role gets its own object, so several roles never share a counter.
#include <functional>
#include <memory>

#include "combat/AttackIndicationRet.h"
#include "entity/ComAttack.h"
#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

class CtrlAttackMelee {
 public:
  using Callback = std::function<void()>;
  CtrlAttackMelee();
  ~CtrlAttackMelee();

  // Timed steps run on host; done is called exactly once.
  void Melee(engine::Node* host, Entity* role, Entity* enemy, const AttackIndicationRet& record,
             const ComAttack::Param& param, Callback done);
  int GetPending() const { return pending_; }

  // Where the role stops: touching the enemy's left side.
  static engine::Vec2 RushPoint(Entity* role, Entity* enemy);

 private:
  void PartDone();
  AttackIndicationRet record_;
  Callback done_;
  int pending_ = 0;
  engine::Vec2 start_;
  std::shared_ptr<int> alive_;
};
