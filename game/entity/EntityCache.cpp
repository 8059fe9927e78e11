/*
 * Hands out board entities by config id from one pool per id, and resets a piece before it is used
 * again. A request for a known id goes to its pool and then through Restore; the first request for
 * an id makes the pool, whose creator calls the factory, and returns the piece as made. The refill
 * handler picks the id from the level's data and restores what such a first request left
 * untouched. The factory must be set before the first piece is asked for.
 */
#include "entity/EntityCache.h"

#include <unordered_map>

#include "common/GameRandom.h"
#include "data/CiLevel.h"
#include "data/PieceRules.h"
#include "entity/ComActionTimeline.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComHpBar.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSkillable.h"
#include "entity/ComSkillCarry.h"
#include "entity/ComZOrder.h"
#include "entity/Entity.h"
#include "entity/GameEntityFind.h"
#include "entity/LevelSceneNodes.h"
#include "entity/NodePool.h"


struct EntityCache::Impl {
  std::unordered_map<std::string, std::shared_ptr<NodePool>> pools;
  // The pools map turned round: a creator is given only its pool and finds the config id here. The
  // keys are bare pointers, so entries must go together with the pools.
  std::unordered_map<const NodePool*, std::string> poolIds;
  std::vector<std::shared_ptr<NodePool>> allPools;
  Factory factory;
  LevelSource level;
  std::vector<RestoreStep> restoreSteps;
};

EntityCache::EntityCache() : impl_(std::make_unique<Impl>()) {}
EntityCache::~EntityCache() = default;

void EntityCache::SetFactory(Factory factory) { impl_->factory = std::move(factory); }
void EntityCache::SetLevelSource(LevelSource source) { impl_->level = std::move(source); }
void EntityCache::AddRestoreStep(RestoreStep step) { impl_->restoreSteps.push_back(std::move(step)); }
void EntityCache::ClearRestoreSteps() { impl_->restoreSteps.clear(); }

Entity* EntityCache::GetEntity(const std::string& configId) {
  bool restored = false;
  return GetEntity(configId, restored);
}

Entity* EntityCache::GetEntity(const std::string& configId, bool& restored) {
  restored = false;
  auto it = impl_->pools.find(configId);
  if (it != impl_->pools.end()) {
    engine::Node* node = it->second->GetNode();
    auto* entity = static_cast<Entity*>(node);
    if (entity != nullptr) Restore(entity);
    restored = entity != nullptr;
    return entity;
  }
  auto pool = std::make_shared<NodePool>();
  Impl* impl = impl_.get();
  // Captures the Impl and not the factory, so a factory set later also serves pools that already
  // exist. The raw pointer holds as long as the cache lives, since Clear empties the Impl but
  // keeps it.
  pool->SetCreator([impl](NodePool* p, engine::Node** out) {
    *out = nullptr;
    if (!impl->factory) return;
    auto id = impl->poolIds.find(p);
    if (id == impl->poolIds.end()) return;
    *out = impl->factory(id->second);
    if (auto* made = dynamic_cast<Entity*>(*out)) {
      // Taken once, while the piece is still as the factory left it; Restore goes back to this
      // state with BackToAsMade.
      if (auto* data = made->FindComponent<ComAdditionalData>()) data->KeepAsMade(PieceRules::kSkill);
    }
  });
  impl_->pools[configId] = pool;
  // Must be in place before GetNode below, or the creator finds no id and yields null. The pool
  // stays registered even if the factory fails, so the next request for the id takes the branch
  // above.
  impl_->poolIds[pool.get()] = configId;
  impl_->allPools.push_back(pool);
  return static_cast<Entity*>(pool->GetNode());
}

Entity* EntityCache::GetEntityRamdomly() {
  bool restored = false;
  return GetEntityRamdomly(restored);
}

Entity* EntityCache::GetEntityRamdomly(bool& restored) {
  const CiLevel* level = impl_->level ? impl_->level() : nullptr;
  static const std::vector<int> kNone;
  return GetEntity(PieceRules::PickColouredPieceId(level != nullptr ? level->EliminationAppearingProbabilities : kNone),
                   restored);
}

// Says yes only when the level has a diamond target with a nonzero count, no diamond is on the
// ground, and a draw below 100 gives 0 to 9, which is 10 of the 100 values.
bool EntityCache::ShouldFallDiamond() const {
  const CiLevel* level = impl_->level ? impl_->level() : nullptr;
  if (level == nullptr) return false;
  bool target = false;
  for (size_t i = 0; i < level->TargetNames.size(); ++i) {
    if (level->TargetNames[i] != PieceRules::kDiamond) continue;
    // The two lists may differ in length: with three names and two values, a diamond at index 2
    // counts as 0 and is no target.
    int count = i < level->TargetValues.size() ? level->TargetValues[i] : 0;
    if (count != 0) target = true;
  }
  if (!target) return false;
  bool onBoard = false;
  GameEntityFind::TraverseEntitiesOnGround(
      [](Entity* e, void* data) {
        bool& found = *static_cast<bool*>(data);
        if (e->GetConfigId() == PieceRules::kDiamond) found = true;
        // A diamond inside a container or a locker is still a diamond.
        for (ComContainable* c : {static_cast<ComContainable*>(e->FindComponent<ComContainable>()),
                                  static_cast<ComContainable*>(e->FindComponent<ComLockable>())}) {
          if (c == nullptr) continue;
          Entity* held = c->GetContainedEntity();
          if (held != nullptr && held->GetConfigId() == PieceRules::kDiamond) found = true;
        }
      },
      &onBoard);
  if (onBoard) return false;
  return GameRandom::NextBelow(100) < 10;
}

namespace {
// Whether a second restore straight after the first would change nothing:
// true for plain resets. Skeleton clips blend from the clip just set, the
// z-order schedule, layout timelines and the hit-point bar's animations
// start over, so entities with those are restored again as they always were.
bool RestoreAgainChangesNothing(const Entity* entity) {
  // The last three components are reset by the step that FactoryRegistration adds, not by Restore
  // itself. A component whose reset gives something different when repeated belongs in this list.
  return entity->FindComponent<ComSkeletonAnimation>() == nullptr && entity->FindComponent<ComZOrder>() == nullptr &&
         entity->FindComponent<ComActionTimeline>() == nullptr && entity->FindComponent<ComHpBar>() == nullptr &&
         entity->FindComponent<ComSkillable>() == nullptr && entity->FindComponent<ComAttackResistance>() == nullptr;
}
}  // namespace

void EntityCache::OnFallRequestEntity(void* /*sender*/, void* data) {
  // A piece from a new pool leaves this false and is restored below; a plain pooled piece sets it
  // true and is left alone; a pooled one with, say, a skeleton is restored a second time.
  bool restored = false;
  Entity* entity = ShouldFallDiamond() ? GetEntity(PieceRules::kDiamond, restored) : GetEntityRamdomly(restored);
  // A piece from a new pool comes straight from its factory: restore it here.
  if (entity != nullptr && !(restored && RestoreAgainChangesNothing(entity))) Restore(entity);
  if (data != nullptr) *static_cast<Entity**>(data) = entity;
}

void EntityCache::ReleaseEntity(Entity* entity) {
  if (entity == nullptr) return;
  // The entity must outlive its removal from the parent, since the next line still uses it.
  entity->removeFromParentAndCleanup(true);
  entity->SetInUse(false);
}

std::vector<Entity*> EntityCache::GetAllEntities() const {
  std::vector<Entity*> all;
  for (auto& pool : impl_->allPools) {
    for (engine::Node* node : pool->GetNodes()) all.push_back(static_cast<Entity*>(node));
  }
  return all;
}

void EntityCache::Clear() {
  // Containers hold their content and themselves: break those cycles first
  // so the pooled entities can die.
  for (auto& pool : impl_->allPools) {
    for (engine::Node* node : pool->GetNodes()) {
      auto* entity = static_cast<Entity*>(node);
      if (auto* c = entity->FindComponent<ComContainable>()) c->Clear();
      if (auto* l = entity->FindComponent<ComLockable>()) l->Clear();
    }
  }
  // The factory, level source and restore steps stay, so the next request simply builds new pools.
  impl_->pools.clear();
  impl_->poolIds.clear();
  impl_->allPools.clear();
}

void EntityCache::Restore(Entity* entity) {
  if (entity == nullptr) return;
  // Stopped first, so that no action from the last use goes on to change the values set below.
  entity->stopAllActions();
  entity->setVisible(true);
  entity->setScale(1.f);
  entity->setOpacity(255);
  engine::Node* effectNode = LevelSceneNodes::GetEffectNode();
  if (auto* c = entity->FindComponent<ComEffectArmature>()) c->SetTargetNode(effectNode);
  if (auto* c = entity->FindComponent<ComEffectParticle>()) c->SetTargetNode(effectNode);
  if (auto* c = entity->FindComponent<ComLife>()) c->Restore();
  if (auto* c = entity->FindComponent<ComArmature>()) {
    c->ClearDying();
    // The body is a node with its own opacity, scale and actions, which the resets of the entity
    // above do not set. It can be missing when the factory could not make the armature.
    if (engine::Node* body = c->GetArmatureMainNode()) {
      body->setVisible(true);
      body->setOpacity(255);
      body->setScale(1.f);
      body->stopAllActions();
    }
    c->PlayThrough("Init", "Idle", ComArmature::kLoopDefault);
  }
  // A layout body left on its death clip's last frame (faded out) idles again.
  if (auto* c = entity->FindComponent<ComActionTimeline>()) c->ClearDying();
  if (auto* c = entity->FindComponent<ComSkeletonAnimation>()) {
    // A death listener left from the last use would remove the piece again.
    c->ClearListeners();
    c->Play("Idle", true);
  }
  if (auto* c = entity->FindComponent<ComZOrder>()) c->StartUpdateZOrder();
  if (auto* c = entity->FindComponent<ComContainable>()) c->Clear();
  if (auto* c = entity->FindComponent<ComLockable>()) c->Clear();
  if (auto* c = entity->FindComponent<ComAdditionalData>()) {
    c->BackToAsMade();
    c->texts[PieceRules::kSkill] = "";
  }
  if (auto* c = entity->FindComponent<ComCarry>()) c->Reset();
  if (auto* c = entity->FindComponent<ComSkillCarry>()) c->Reset();
  if (auto* c = entity->FindComponent<ComEliminationProperty>()) c->additionalAttack = 0;
  if (auto* c = entity->FindComponent<ComConnect>()) c->RestoreConnectableIds();
  if (auto* c = entity->FindComponent<ComCellAssociation>()) c->Reset();
  // Run last and in the order added, after the resets above; a step gets whatever entity is
  // restored and must check for the components it needs.
  for (auto& step : impl_->restoreSteps) step(entity);
}
