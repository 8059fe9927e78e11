#pragma once
// A role's attack strength and its attack kinds by attack level ("1", "2",
// ...), filled by the role factory from the PlayerRoleAttack rows.
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "entity/Entity.h"

struct CiPlayerRoleAttack;

class ComAttack : public Component {
 public:
  enum Kind { KindRemoteCurve = 0, KindRemoteStraightLine = 1, KindMelee = 2 };

  struct Param {
    int kind = KindMelee;
    std::string bulletId;
    engine::Vec2 launchPoint;       // relative to the role
    float bulletDelay = 0.f;        // attack clip start -> launch
    float hurtDelay = 0.f;          // melee hit clip start -> damage
    int bulletTarget = 0;           // 0: enemy's bounding-rect centre, else its position
    engine::Vec2 targetOffset;
    engine::Vec2 randomOffset;      // per-axis scatter range
    float meleeEffectDelay = 0.f;
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> effectAnimations;

    // An unknown attack type reads as melee, the kind that needs no bullet.
    static Param FromRow(const CiPlayerRoleAttack& row);
  };

  // Null when the level has no parameters.
  const Param* GetParam(int level) const;
  const Param* GetParam(const std::string& level) const;
  void SetParam(int level, const Param& param) { params[std::to_string(level)] = param; }
  int GetAttackValue() const { return attackValue; }
  void SetAttackValue(int value) { attackValue = value; }

  int attackValue = 0;
  std::map<std::string, Param> params;  // level as decimal text -> parameters
};
