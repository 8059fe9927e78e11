/*
 * Lets the current enemy throw skill entities at random pieces once its charge is full. Start
 * finds the first living enemy of the wave, advances its charge through Tick and, when that fires,
 * calls Throw releaseCount times. Each throw that lands, or cannot be made, goes through Landed,
 * and the last one leads to Finish and OnFinished. The state lives in a shared Impl that landing
 * callbacks reach through a weak pointer, so a skill still in flight can land after the controller
 * has gone.
 */
#include "combat/CtrlReleaseSkillEnemy.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "entity/ComSkillable.h"
#include "combat/SkillThrowHelper.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "common/PlayStats.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Ref.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCarry.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSkillCarry.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/GameEntityFind.h"

struct CtrlReleaseSkillEnemy::Impl {
  CtrlReleaseSkillEnemy* owner = nullptr;
  int pending = 0;
  bool running = false;
  std::weak_ptr<Impl> self;

  // running is cleared before the call, so a listener may call Start again from inside it. The
  // callback is copied first, so it survives a listener that replaces OnFinished.
  void Finish() {
    if (!running) return;
    running = false;
    if (owner != nullptr && owner->OnFinished) {
      auto cb = owner->OnFinished;
      cb(owner, nullptr);
    }
  }
  void Landed() {
    if (--pending <= 0) Finish();
  }

  static Entity* CurrentEnemy() {
    LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
    const int w = GameState::GetInstance()->WaveIndex;
    if (stage == nullptr || w < 0 || static_cast<size_t>(w) >= stage->enemyWaves.size()) return nullptr;
    // Skips null entries and enemies with less than 1 HP, so the turn passes to the next living
    // one in wave order.
    for (Entity* e : stage->enemyWaves[static_cast<size_t>(w)]) {
      auto* life = e != nullptr ? e->FindComponent<ComLife>() : nullptr;
      if (life != nullptr && life->GetHp() >= 1) return e;
    }
    return nullptr;
  }

  // Shuffling first and taking the first match gives each eligible piece the same chance.
  // GameRandom is used because the choice changes the board.
  static Entity* ChooseTarget() {
    std::vector<Entity*> all;
    GameEntityFind::FindEntitiesOnGround(all);
    GameRandom::Shuffle(all.begin(), all.end());
    const auto& ids = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
    for (Entity* e : all) {
      if (ids.count(e->GetConfigId()) != 0) return e;
    }
    return nullptr;
  }

  void Throw(Entity* enemy) {
    auto* skillable = enemy->FindComponent<ComSkillable>();
    if (auto* body = enemy->FindComponent<ComSkeletonAnimation>()) {
      body->Play("Attack", false);
      body->AddAnimation("Idle", true);
    }
    Entity* target = ChooseTarget();
    // No piece to replace or no entity from the cache means no flight, so the throw is counted as
    // landed at once to keep the count right.
    Entity* skill = target != nullptr ? EntityCache::GetInstance()->GetEntity(skillable->skillEntityId) : nullptr;
    if (skill == nullptr) {
      Landed();
      return;
    }
    auto* data = enemy->FindComponent<ComAdditionalData>();
    const std::string hp = data != nullptr ? data->GetText("SkillEntityHp") : std::string();
    // An empty text leaves the skill entity's own HP alone; "3" sets it to 3, and text that is not
    // a number sets it to 0, as atoi does.
    if (!hp.empty()) {
      if (auto* life = skill->FindComponent<ComLife>()) life->SetHp(std::atoi(hp.c_str()));
    }
    auto* from = enemy->FindComponent<ComSkillCarry>();
    auto* to = skill->FindComponent<ComCarry>();
    // What the enemy carries for its skill goes along with the thrown entity; each throw gets the
    // full amounts, not a share.
    if (from != nullptr && to != nullptr) {
      to->gold = from->gold;
      to->diamonds = from->diamonds;
      to->material1 = from->material1;
      to->material2 = from->material2;
    }
    // Launch and landing points are both worked out in this node, so they share one coordinate
    // space.
    engine::Node* sky = SkillThrowHelper::Sky(owner->skyNode);
    SkillThrowHelper::PlaceAtLaunchPoint(skill, enemy, sky);
    SkillThrowHelper::TakeCell(skill, target);
    ++PlayStats::Get().enemySkillThrows;
    std::weak_ptr<Impl> weak = self;
    // The flight takes time, so both entities are held by reference until the landing callback has
    // used them.
    engine::RefPtr<Entity> keepTarget(target);
    engine::RefPtr<Entity> keepSkill(skill);
    skillable->ThrowSkill(skill, SkillThrowHelper::PositionIn(target, sky), [weak, keepTarget, keepSkill](void*, void*) {
      Entity* s = keepSkill.get();
      Entity* t = keepTarget.get();
      const auto& attachments = Singleton<CfgGeneral>::GetInstance()->AttachmentIds;
      auto* container = s->FindComponent<ComContainable>();
      // An attachment wraps itself around the piece, which stays on the board, provided the piece
      // still has a parent. In all other cases the skill lands in its place and the piece dies.
      if (attachments.count(s->GetConfigId()) != 0 && container != nullptr && t->getParent() != nullptr) {
        container->ContainEntity(t);
      } else {
        SkillThrowHelper::Land(s, t);
        if (auto* life = t->FindComponent<ComLife>()) life->OnDying();
      }
      // Comes after the board changes, which happen whether or not the controller still exists;
      // just the counting depends on it.
      if (auto impl = weak.lock()) impl->Landed();
    });
  }

  void Start() {
    if (running) return;
    running = true;
    pending = 0;
    Entity* enemy = CurrentEnemy();
    auto* skillable = enemy != nullptr ? enemy->FindComponent<ComSkillable>() : nullptr;
    // The order of the tests matters: the charge advances just for an enemy that has a skill
    // entity to throw, because Tick changes it.
    if (skillable == nullptr || skillable->skillEntityId.empty() || !Tick(skillable->charge, skillable->need) ||
        skillable->releaseCount <= 0) {
      Finish();
      return;
    }
    pending = skillable->releaseCount + 1;  // held until every throw has started
    for (int i = 0; i < skillable->releaseCount && running; ++i) Throw(enemy);
    // Gives back the extra one. With two throws the count starts at 3, so even if both fail at
    // once it stands at 1 until this call finishes the phase.
    Landed();
  }
};

CtrlReleaseSkillEnemy* CtrlReleaseSkillEnemy::create() { return engine::create<CtrlReleaseSkillEnemy>(); }

bool CtrlReleaseSkillEnemy::init() {
  if (!engine::Node::init()) return false;
  impl_ = std::make_shared<Impl>();
  impl_->owner = this;
  impl_->self = impl_;
  return true;
}

CtrlReleaseSkillEnemy::~CtrlReleaseSkillEnemy() {
  // A landing callback may hold the Impl at this moment; the null owner keeps Finish from calling
  // into a destroyed node.
  if (impl_) impl_->owner = nullptr;
}

void CtrlReleaseSkillEnemy::Start() { impl_->Start(); }

// With an interval of 3 the counter goes 0, 1, 2 and the third call fires and resets it. An
// interval of 1 or less fires on each call when counting from 0.
bool CtrlReleaseSkillEnemy::Tick(int& counter, int interval) {
  if (counter + 1 >= interval) {
    counter = 0;
    return true;
  }
  ++counter;
  return false;
}
