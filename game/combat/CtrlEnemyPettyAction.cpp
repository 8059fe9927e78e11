/*
 * Makes the leading enemy of the current wave fidget at random times. Start sets a keyed timer,
 * and each Timeout checks whether that enemy is alive and in its idle clip. If so, it hooks the
 * end of the running idle loop, and the hook hands the change of clips to the scheduler. The timer
 * is then set anew with another random wait.
 */
#include "combat/CtrlEnemyPettyAction.h"

#include <memory>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Skeleton.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"

CtrlEnemyPettyAction* CtrlEnemyPettyAction::create() { return engine::create<CtrlEnemyPettyAction>(); }

// Drawn from CosmeticRandom rather than GameRandom, as is the number of repeats, so fidgets use up
// none of the numbers that decide play.
float CtrlEnemyPettyAction::NextInterval() { return static_cast<float>(CosmeticRandom::Next() % 100 + 10) * 0.1f; }

// The wait is drawn once per Start; a Timeout that returns early leaves the timer running at the
// same interval.
void CtrlEnemyPettyAction::Start() {
  schedule([this](float) { Timeout(); }, NextInterval(), kScheduleKey);
}

void CtrlEnemyPettyAction::Timeout() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  const int w = GameState::GetInstance()->WaveIndex;
  if (stage == nullptr || w < 0 || static_cast<size_t>(w) >= stage->enemyWaves.size() ||
      stage->enemyWaves[static_cast<size_t>(w)].empty())
    return;
  // Just the front entry is looked at: when it is dead, no other enemy of the wave fidgets in its
  // place.
  Entity* enemy = stage->enemyWaves[static_cast<size_t>(w)].front();
  auto* life = enemy != nullptr ? enemy->FindComponent<ComLife>() : nullptr;
  auto* body = enemy != nullptr ? enemy->FindComponent<ComSkeletonAnimation>() : nullptr;
  engine::SkeletonAnimation* skeleton = body != nullptr ? body->GetSkeletonAnimation() : nullptr;
  if (life == nullptr || life->GetHp() <= 0 || skeleton == nullptr) return;
  auto idle = body->GetMapping().find("Idle");
  engine::TrackEntry* current = skeleton->getCurrent(0);
  // Compares with the mapped name, since the clip behind "Idle" can be called something else in
  // the skeleton.
  if (idle == body->GetMapping().end() || current == nullptr || current->getAnimationName() != idle->second) return;
  const int times = static_cast<int>(CosmeticRandom::Next() % 3) + 1;
  // Shared by all copies of the listener; a looping clip can complete again before the queued
  // change has run, and that must not queue a second one.
  auto once = std::make_shared<bool>(false);
  // The listener lives on the enemy's own skeleton, so a plain pointer is
  // alive whenever it runs; holding a reference here would keep the enemy
  // alive through its own skeleton for ever when the clip never ends.
  skeleton->setTrackCompleteListener(current, [once, enemy, times](engine::TrackEntry*) {
    if (*once) return;
    *once = true;
    // Holds the enemy from here until the queued function has run, which the plain pointer could
    // not guarantee.
    engine::RefPtr<Entity> keep(enemy);
    // Outside the listener: the tracks it belongs to are about to change.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([keep, times] {
      // Everything is looked up and tested again, because the enemy may have begun to die between
      // the listener and this call.
      auto* b = keep->FindComponent<ComSkeletonAnimation>();
      auto* l = keep->FindComponent<ComLife>();
      if (b == nullptr || b->GetSkeletonAnimation() == nullptr || l == nullptr || l->GetHp() <= 0) return;
      if (b->IsPlayingDying()) return;
      // The idle loop is dropped first, then the new clips line up: with times 2 the track plays
      // PettyAction twice and then loops Idle.
      b->GetSkeletonAnimation()->clearTracks();
      for (int i = 0; i < times; ++i) b->AddAnimation("PettyAction", false);
      b->AddAnimation("Idle", true);
    });
  });
  // Removing the timer under its key lets Start put in a newly drawn interval.
  unschedule(kScheduleKey);
  Start();
}
