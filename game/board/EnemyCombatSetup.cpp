/*
 * Copies combat values from string properties into an entity's components. Each component is
 * optional: an entity without it skips that part, and a null entity is ignored.
 */
#include "board/EnemyCombatSetup.h"

#include <cstdlib>
#include <vector>

#include "entity/ComAttackResistance.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillable.h"
#include "data/StringHelper.h"
#include "entity/Entity.h"

namespace {
std::string Get(const EnemyCombatSetup::Properties& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}
}  // namespace

void EnemyCombatSetup::SetRoleGrade(Entity* role, int grade) {
  if (role == nullptr) return;
  if (auto* component = role->FindComponent<ComGrade>()) component->SetGrade(grade);
}

void EnemyCombatSetup::Apply(Entity* enemy, const Properties& props) {
  if (enemy == nullptr) return;
  if (auto* skill = enemy->FindComponent<ComSkillable>()) {
    // The key's presence decides, not its value: an empty "SkillEntityId" still resets the charge
    // and sets the counts.
    if (props.count("SkillEntityId") != 0) {
      skill->skillEntityId = Get(props, "SkillEntityId");
      // For an enemy the charge counts rounds and the need is its interval.
      skill->need = std::atoi(Get(props, "SkillReleaseIntervalTurns").c_str());
      skill->charge = 0;
      const std::string count = Get(props, "SkillReleaseCount");
      // A missing or empty count means 1, while a written "0" stays 0.
      skill->releaseCount = count.empty() ? 1 : std::atoi(count.c_str());
    } else {
      // Only the id is cleared; need, charge and releaseCount keep what they held.
      skill->skillEntityId.clear();
    }
  }
  if (auto* resistance = enemy->FindComponent<ComAttackResistance>()) {
    std::vector<std::string> colours;
    if (props.count("AttackResistanceColors") != 0)
      StringHelper::Split(Get(props, "AttackResistanceColors"), ",", colours);
    // Set even when the key is absent, so an empty list replaces colours from an earlier call.
    resistance->SetColors(colours);
  }
}
