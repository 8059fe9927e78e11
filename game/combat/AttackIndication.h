#pragma once
#include <functional>
// The prediction of the connection being drawn: which roles collect which
// pieces, the damage to the current enemy and the attack level, shown on the
// enemy's hit-point bar. The elimination and the attack then play exactly
// this outcome.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/AttackIndicationRet.h"
#include "engine/Types.h"

class BoardModel;
class Entity;

// What the prediction needs of a role: the piece ids it collects, its
// attack value and its colour (the enemy may resist it).
struct AttackRoleView {
  std::set<std::string> collects;
  int attack = 0;
  std::string color;
};

// The enemy being attacked: the colours it resists.
struct AttackTargetView {
  std::set<std::string> resists;
  bool Resists(const std::string& color) const { return resists.count(color) != 0; }
};

// The prediction on a board value: roles by their index in the roles list,
// pieces by board index.
struct PredictedAttack {
  struct Role {
    int role = -1;
    int attackValue = 0;
    int count = 0;        // connected pieces it collects
    bool connected = false;  // it collects a connected piece (its attack level is set)
  };
  int totalAttack = 0;
  int unassignedAttack = 0;
  // The roles credited, in the order they were first credited.
  std::vector<Role> roles;
  // Per connected piece (by position in the connection): the collecting
  // role, -1 none; and whether it is a coloured piece no role collects.
  std::vector<int> collectorOf;
  std::vector<char> uncollected;
};

class AttackIndication {
 public:
  AttackIndication();
  ~AttackIndication();
  AttackIndication(const AttackIndication&) = delete;
  AttackIndication& operator=(const AttackIndication&) = delete;

  // What the connection layer above knows of the connection and the level:
  // its cells in the order the finger drew them (empty: the pieces' own
  // cells), the cells its bombs will hit and the piece standing in a cell
  // (without both, no bomb adds to the scope), the enemy to attack, the
  // stage's roles and the count from which an attack is strong.
  struct ConnectionSource {
    std::function<std::vector<engine::Vec2>()> cells;
    std::function<std::vector<engine::Vec2>(const std::vector<engine::Vec2>&)> scope;
    std::function<Entity*(const engine::Vec2&)> pieceAt;
    std::function<Entity*()> target;
    std::function<std::vector<Entity*>()> roles;
    int lv2Quantity = 0;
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
  // The prediction itself on a board value. pieces: the connection's pieces
  // (board indices), scope: the pieces its bombs will hit, roles: the
  // stage's roles in table order, target: null without an enemy.
  static PredictedAttack Predict(const BoardModel& board, const std::vector<int>& pieces,
                                  const std::vector<int>& scope, const std::vector<AttackRoleView>& roles,
                                  const AttackTargetView* target);
  // The same into `out`, whose lists are reused, for a caller that weighs
  // many connections on one board with the same roles: `collectorOfId`
  // keeps who collects each of the board's ids (-2 not asked yet) from one
  // call to the next; start it empty for another board or other roles.
  static void Predict(const BoardModel& board, const std::vector<int>& pieces, const std::vector<int>& scope,
                      const std::vector<AttackRoleView>& roles, const AttackTargetView* target,
                      std::vector<int>& collectorOfId, PredictedAttack& out);
  // The bare prediction on entities (roles by their index in `roles`), for
  // callers that weigh many connections and need no clips.
  static PredictedAttack PredictOnEntities(const std::vector<Entity*>& pieces, const std::vector<Entity*>& scope,
                                           const std::vector<Entity*>& roles, Entity* target);
  // The same on entities, as the round plays it.
  static AttackIndicationRet Compute(const std::vector<Entity*>& pieces, const std::vector<Entity*>& scope,
                                     const std::vector<Entity*>& roles, Entity* target, int lv2Quantity);
  // The first role that collects the piece's id.
  static Entity* FindCollector(Entity* piece, const std::vector<Entity*>& roles);
  // Expected bar percentage after `total` damage; a 0 maximum shows empty.
  static int ExpectedPercent(int hp, int hpMax, int total);
  // The views of entities.
  static AttackRoleView RoleView(Entity* role);
  static AttackTargetView TargetView(Entity* enemy);

 private:
  void Process();
  void ShowIndication();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
