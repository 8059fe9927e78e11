#pragma once
// The combat side of stage set-up: a role's grade, an enemy's skill and
// attack resistance from its stage properties.
#include <string>
#include <unordered_map>

class Entity;

class EnemyCombatSetup {
 public:
  using Properties = std::unordered_map<std::string, std::string>;
  static void SetRoleGrade(Entity* role, int grade);
  // "SkillEntityId" (with "SkillReleaseIntervalTurns", "SkillReleaseCount")
  // and "AttackResistanceColors"; absent keys clear the skill and the
  // resisted colours.
  static void Apply(Entity* enemy, const Properties& properties);
};
