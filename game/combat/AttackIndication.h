#pragma once
#include <functional>
// The prediction of the connection being drawn: which roles collect which
// pieces, the damage to the current enemy and the attack level, shown on the
// enemy's hit-point bar. The elimination and the attack then play exactly
// this outcome.
#include <memory>
#include <vector>

#include "combat/AttackIndicationRet.h"
#include "engine/Types.h"

class Entity;

class AttackIndication {
 public:
  AttackIndication();
  ~AttackIndication();
  AttackIndication(const AttackIndication&) = delete;
  AttackIndication& operator=(const AttackIndication&) = delete;

  // What the connection layer above knows of the connection: its cells in
  // the order the finger drew them (empty: the pieces' own cells), and the
  // cells its bombs will hit. Without a source no bomb adds to the scope.
  struct ConnectionSource {
    std::function<std::vector<engine::Vec2>()> cells;
    std::function<std::vector<engine::Vec2>(const std::vector<engine::Vec2>&)> scope;
  };
  void SetConnectionSource(ConnectionSource source);

  void Push(Entity* piece);
  void Pop();
  // The move was cancelled: the expected bar goes back to the hit points.
  void Restore();
  // Touch up: forget the pieces and hide the bar text; the record stays.
  void Clear();
  const AttackIndicationRet& GetRet() const;
  const std::vector<Entity*>& GetPieces() const;

  // Whether the enemy resists the entity's colour (no enemy resists everything).
  static bool IsResistance(Entity* entity, Entity* enemy);
  // The prediction itself. roles: the stage's roles in table order; scope:
  // the board pieces the connection's bombs will hit.
  static AttackIndicationRet Compute(const std::vector<Entity*>& pieces, const std::vector<Entity*>& scope,
                                     const std::vector<Entity*>& roles, Entity* target, int lv2Quantity);
  // The first role that collects the piece's id.
  static Entity* FindCollector(Entity* piece, const std::vector<Entity*>& roles);
  // Expected bar percentage after `total` damage; a 0 maximum shows empty.
  static int ExpectedPercent(int hp, int hpMax, int total);
  // The stage's roles in table order (empty without a stage).
  static std::vector<Entity*> StageRoles();

 private:
  void Process();
  void ShowIndication();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
