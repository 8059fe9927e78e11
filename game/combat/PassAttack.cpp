/*
 * Walks the waves with a cursor, hitting one living enemy after another until the damage is used
 * up, a resisting enemy stops it or nobody is left. NextLiving finds the next target, and Run
 * shows the number, plays the hit and takes the life.
 */
#include "combat/PassAttack.h"

#include <string>

#include "board/LyrStage.h"
#include "data/PieceRules.h"
#include "entity/ComAttackResistance.h"
#include "combat/PopupDamage.h"
#include "common/InstanceGlobalAccess.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/EntitySound.h"

namespace {
void PlayBody(Entity* e, const std::string& clip, bool loop, bool queue) {
  if (auto* skeleton = e->FindComponent<ComSkeletonAnimation>()) {
    if (queue) skeleton->AddAnimation(clip, loop);
    else skeleton->Play(clip, loop);
  } else if (auto* armature = e->FindComponent<ComArmature>()) {
    ComArmature::LoopType type = loop ? ComArmature::kLoopForever : ComArmature::kLoopOnce;
    if (queue) armature->AddAnimation(clip, type);
    else armature->Play(clip, type, true);
  }
}

// The cursor is the caller's, so a search resumes where the last one ended; index returns to 0
// only when a wave is exhausted.
Entity* NextLiving(const PassAttack::Waves& waves, size_t& wave, size_t& index) {
  for (; wave < waves.size(); ++wave, index = 0) {
    for (; index < waves[wave].size(); ++index) {
      Entity* enemy = waves[wave][index];
      if (enemy == nullptr) continue;
      auto* life = enemy->FindComponent<ComLife>();
      if (life != nullptr && life->GetHp() > 0) return enemy;
    }
  }
  return nullptr;
}
}  // namespace

std::vector<PassAttack::Hit> PassAttack::Run(Entity* attacker, int value, const Waves& waves) {
  std::vector<Hit> hits;
  std::string color;
  if (attacker != nullptr) {
    if (auto* data = attacker->FindComponent<ComAdditionalData>()) color = data->GetText(PieceRules::kColor);
  }
  size_t wave = 0, index = 0;
  while (Entity* enemy = NextLiving(waves, wave, index)) {
    auto* resistance = enemy->FindComponent<ComAttackResistance>();
    // Hits already made on earlier enemies stay in the result when a later one resists.
    if (resistance != nullptr && !color.empty() && resistance->Resists(color)) {
      resistance->AttackByColor(color);
      EntitySound::Play("EnemyAttackResistanceHit");
      break;
    }
    auto* life = enemy->FindComponent<ComLife>();
    int hpBefore = life->GetHp();
    PopupDamage(enemy, value);
    // The hit records the full incoming value, not the life lost: 150 against 100 life is listed
    // as 150, and 50 passes on.
    hits.push_back({enemy, value});
    PlayBody(enemy, "Underattack", false, false);
    life->TakeDamage(value);
    if (life->GetHp() > 0) PlayBody(enemy, "Idle", true, true);
    // Uses the life read before the damage; an exact kill leaves nothing to pass on.
    if (value <= hpBefore) break;
    value -= hpBefore;
    ++index;
  }
  return hits;
}

std::vector<PassAttack::Hit> PassAttack::Run(Entity* attacker, int value) {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return {};
  return Run(attacker, value, stage->enemyWaves);
}
