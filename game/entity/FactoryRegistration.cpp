/*
 * Connects the entity and role caches to the factories that fill them, and gives each cache one
 * restore step for its combat components. A step tests for each component before resetting it,
 * because an entity may have none of them.
 */
#include "entity/FactoryRegistration.h"

#include "entity/ComAttackResistance.h"
#include "entity/ComHpBar.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntityFactory.h"
#include "entity/PlayerRoleFactory.h"
#include "entity/RoleCache.h"

void FactoryRegistration::Install() {
  EntityCache* entities = EntityCache::GetInstance();
  entities->SetFactory([](const std::string& id) { return EntityFactory::Create(id); });
  // Cleared first, so that a second Install does not make the resets run twice.
  entities->ClearRestoreSteps();
  entities->AddRestoreStep([](Entity* entity) {
    if (auto* bar = entity->FindComponent<ComHpBar>()) {
      bar->Reset();
      // Comes after Reset, so that 100 is the last value asked for.
      bar->SetPercentExpected(100);
    }
    if (auto* skillable = entity->FindComponent<ComSkillable>()) skillable->ResetCharge();
    if (auto* resistance = entity->FindComponent<ComAttackResistance>()) resistance->GetNode()->setVisible(true);
  });

  RoleCache* roles = RoleCache::GetInstance();
  roles->SetFactory([](const std::string& id) { return PlayerRoleFactory::Create(id); });
  roles->ClearRestoreSteps();
  roles->AddRestoreStep([](Entity* role) {
    if (auto* skillable = role->FindComponent<ComSkillable>()) skillable->ResetCharge();
    if (auto* prompt = role->FindComponent<ComSkillPrompt>()) prompt->GetRootNode()->setVisible(false);
  });
}
