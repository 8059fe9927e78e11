#pragma once
// The roles' attack after a move: every role the move credited attacks the
// enemy it targeted (melee roles run in, remote roles fire), and damage
// passes from enemy to enemy. Finishes once, when the last role is done.
#include <functional>
#include <memory>
#include <vector>

#include "combat/AttackIndicationRet.h"
#include "combat/PassAttack.h"
#include "engine/Node.h"

class Entity;

class CtrlPlayerRoleAttack : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;

  static CtrlPlayerRoleAttack* create();
  bool init() override;
  ~CtrlPlayerRoleAttack() override;

  // With the prediction of the connection just played.
  void Start();
  void Start(const AttackIndicationRet& record);
  bool IsAttacking() const;
  const AttackIndicationRet& GetRecord() const;

  // value damage on behalf of attacker, from the first living enemy on (the
  // enemy argument names the intended target but does not change that).
  static void Attack(Entity* attacker, Entity* enemy, int value);
  static std::vector<::PassAttack::Hit> PassAttack(Entity* attacker, int value);

  Callback OnFinished;

 private:
  void AttackWithRole(Entity* role, Entity* enemy);
  void OnRoleDone();
  void OnAttackFinish();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
