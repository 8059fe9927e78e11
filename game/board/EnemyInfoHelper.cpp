/*
 * Answers queries about the current stage by reading the shared LyrStage and GameState at each
 * call. Nothing is cached, so results follow deaths and wave changes.
 */
#include "board/EnemyInfoHelper.h"

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

namespace {
// An enemy without a ComLife counts as dead and is never picked.
bool Alive(Entity* enemy) {
  auto* life = enemy->FindComponent<ComLife>();
  return life != nullptr && life->GetHp() > 0;
}
}  // namespace

Entity* EnemyInfoHelper::GetEnemyToAttck() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return nullptr;
  const int wave = GameState::GetInstance()->WaveIndex;
  if (wave < 0 || static_cast<size_t>(wave) >= stage->enemyWaves.size()) return nullptr;
  Entity* pick = nullptr;
  for (Entity* enemy : stage->enemyWaves[wave]) {
    if (!Alive(enemy)) continue;
    // The strict comparison keeps the earlier enemy of the wave when two share an x. With living
    // enemies at 420, 380 and 380, the second is picked.
    if (pick == nullptr || enemy->getPositionX() < pick->getPositionX()) pick = enemy;
  }
  return pick;
}

std::vector<Entity*> EnemyInfoHelper::StageRoles() {
  std::vector<Entity*> roles;
  if (LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance()) {
    roles.reserve(stage->roles.size());  // asked at every step of a connection
    for (auto& [id, role] : stage->roles) {
      if (role != nullptr) roles.push_back(role);
    }
  }
  return roles;
}
