#pragma once
// One remote role's attack: the attack clip, a bullet from the role to the
// enemy, the damage a moment after it lands. One object per attacking role.
#include <functional>
#include <memory>

#include "combat/AttackIndicationRet.h"
#include "entity/ComAttack.h"
#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

class CtrlAttackRemote {
 public:
  using Callback = std::function<void()>;
  CtrlAttackRemote();
  ~CtrlAttackRemote();

  // Timed steps run on host; done is called exactly once.
  void Remote(engine::Node* host, Entity* role, Entity* enemy, const AttackIndicationRet& record,
              const ComAttack::Param& param, Callback done);

  // The point aimed at, in the enemy's parent space, random scatter included.
  static engine::Vec2 AimPoint(Entity* enemy, const ComAttack::Param& param);
  // (random mod range) - range / 2 for a range of whole units; 0 for none.
  static int Scatter(float range);

 private:
  void Hurt(engine::Node* host, Entity* role, Entity* enemy, float delay);
  void Finish();
  AttackIndicationRet record_;
  Callback done_;
  std::shared_ptr<int> alive_;
};
