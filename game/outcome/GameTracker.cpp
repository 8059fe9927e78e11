/*
 * Books everything the player takes into the level state. Install routes the factories' callbacks
 * here; the handlers recover the entity from the sending component, and enemies and gold boxes go
 * on to Collect. Collect counts the id, charges the roles that collect it, hands out carried items
 * through CbtainCarried and lowers a target. The one thing kept between calls is the set of
 * counted gold boxes, which BeginLevel must clear for each level.
 */
#include "outcome/GameTracker.h"

#include <algorithm>
#include <iterator>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "data/PieceRules.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComHpBar.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "common/InstanceGlobalAccess.h"
#include "data/CfgGeneral.h"
#include "data/TableEnemy.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCarry.h"
#include "entity/ComCollecting.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/EntitySound.h"
#include "entity/FactoryHooks.h"
#include "entity/LevelSceneNodes.h"
#include "entity/NodeTraversal.h"
#include "gameplay/MovementCollect.h"
#include "services/StatisticalUmeng.h"

namespace {

// A node's position is relative to its parent, so the parent does the conversion; without a parent
// the position is returned as it is.
engine::Vec2 WorldPosition(engine::Node* node) {
  engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
}  // namespace

GameTracker::GameTracker() = default;
GameTracker::~GameTracker() = default;

// Each slot is assigned, not added to, so a repeated call never makes a callback run twice.
void GameTracker::Install() {
  FactoryHooks::EntityDying() = [](void* s, void* d) { GameTracker::GetInstance()->OnEntityDying(s, d); };
  FactoryHooks::EntityImpacted() = [](void* s, void* d) { GameTracker::GetInstance()->OnEntityImpacted(s, d); };
  FactoryHooks::EnemyDying() = [](void* s, void* d) { GameTracker::GetInstance()->OnEnemyDying(s, d); };
}

void GameTracker::BeginLevel() { countedGoldBoxes_.clear(); }

void GameTracker::Uninstall() {
  FactoryHooks::EntityDying() = nullptr;
  FactoryHooks::EntityImpacted() = nullptr;
  FactoryHooks::EnemyDying() = nullptr;
}

bool GameTracker::DecreaseTarget(const std::string& name) {
  return GameState::GetInstance()->DecreaseTarget(name);
}

void GameTracker::Collect(Entity* entity) {
  if (entity == nullptr) return;
  // Holds a reference until the end, in case something called below releases the entity while it
  // is still being read.
  engine::RefPtr<Entity> keep(entity);
  const std::string id = entity->GetConfigId();
  const bool goldBox = id == PieceRules::kGoldBox;
  // A gold box can be reported by its impact callback, the impact rule and
  // an explosion, in any order; it counts once.
  if (goldBox && !countedGoldBoxes_.emplace(entity, engine::RefPtr<Entity>(entity)).second) return;
  GameState* state = GameState::GetInstance();
  state->AddCollected(id);

  if (const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance()) {
    for (const auto& [roleId, role] : stage->roles) {
      auto* collecting = role != nullptr ? role->FindComponent<ComCollecting>() : nullptr;
      // A role gains charge only for ids its collecting component accepts; a role without that
      // component is passed over.
      if (collecting == nullptr || !collecting->Collects(id)) continue;
      if (auto* skill = role->FindComponent<ComSkillable>()) ++skill->charge;
      if (auto* prompt = role->FindComponent<ComSkillPrompt>()) prompt->RefreshProgress();
    }
  }

  // Called for every entity, but only the gold box branch below uses the result.
  const bool carried = CbtainCarried(entity);
  // Any id in the enemy table lowers the shared "Enemy" target, whichever enemy it was, and an
  // ordinary piece lowers the target named by its own id. A gold box lowers "GoldBox" only if it
  // still carried something, so one emptied earlier is counted as collected without lowering a
  // target.
  if (TableEnemy::GetInstance()->Find(id) != nullptr) {
    DecreaseTarget("Enemy");
  } else if (!goldBox) {
    if (id == PieceRules::kDiamond) state->AddObtained(GameState::Item::Diamond, 1);
    DecreaseTarget(id);
  } else if (carried) {
    DecreaseTarget("GoldBox");
  }
  // Made once: the name is too long to be built without an allocation.
  static const std::string kHudUpdated = "OnGameHudUpdated";
  engine::NotificationCenter::getInstance()->postNotification(kHudUpdated);
}

// Copies the counts, zeroes the component, then pays out from the copy. Carrying 5 gold and 2
// diamonds adds 5 and 2 to the obtained counts and returns true; a second call finds zeros and
// returns false.
bool GameTracker::CbtainCarried(Entity* entity, engine::Node* node) {
  if (entity == nullptr) return false;
  auto* carry = entity->FindComponent<ComCarry>();
  if (carry == nullptr) return false;
  struct Item {
    const char* name;
    int count;
    GameState::Item obtained;
  };
  const Item items[] = {
      {"GrowthMaterial1", carry->material1, GameState::Item::GrowthMaterial1},
      {"GrowthMaterial2", carry->material2, GameState::Item::GrowthMaterial2},
      {"Gold", carry->gold, GameState::Item::Gold},
      {"Diamond", carry->diamonds, GameState::Item::Diamond},
  };
  // Zeroed before anything is shown, so a callback that collects the entity
  // again finds nothing to hand out.
  carry->Reset();
  // Most pieces carry nothing: no place to rise from is worked out for them.
  if (std::none_of(std::begin(items), std::end(items), [](const Item& item) { return item.count > 0; })) return false;
  if (node == nullptr) node = LevelSceneNodes::GetTopContainer();
  // Goes through world space because the entity and the icons' node can have different parents.
  // With no node at all, the items are still booked and only the icons are left out.
  const engine::Vec2 position = node != nullptr ? node->convertToNodeSpace(WorldPosition(entity)) : engine::Vec2();
  GameState* state = GameState::GetInstance();
  bool any = false;
  for (const Item& item : items) {
    if (item.count <= 0) continue;
    any = true;
    state->AddObtained(item.obtained, item.count);
    if (node != nullptr) MovementCollect::Rise(node, item.name, position, item.count);
    Singleton<StatisticalUmeng>::GetInstance()->bonus(item.name, item.count, 0.0, 1);
  }
  return any;
}

engine::Node* GameTracker::ShowTombstone(engine::Node* parent, const engine::Vec2& position, float delay) {
  if (parent == nullptr) return nullptr;
  engine::Armature* tombstone = engine::Armature::create(kTombstoneArmature);
  if (tombstone == nullptr) return nullptr;
  tombstone->setVisible(false);
  const engine::Vec2 at(position.x, position.y + 1.f);
  tombstone->setPosition(at);
  // The negated height serves as z order, so tombstones lower on the screen are drawn in front: y
  // 100 gives -101 and y 200 gives -201, after the added point.
  parent->addChild(tombstone, -static_cast<int>(at.y));
  // A negative delay is treated as 0. The action runs on the tombstone itself, which is why the
  // callback can hold a bare pointer to it.
  tombstone->runAction(engine::Sequence::create(engine::DelayTime::create(delay < 0.f ? 0.f : delay),
                                                engine::CallFunc::create([tombstone] {
                                                  tombstone->setVisible(true);
                                                  tombstone->getAnimation()->play("ShowTombstone");
                                                })));
  return tombstone;
}

void GameTracker::OnEnemyDying(void* sender, void* /*data*/) {
  auto* life = static_cast<ComLife*>(sender);
  Entity* enemy = life != nullptr ? life->GetOwner() : nullptr;
  if (enemy == nullptr) return;
  engine::RefPtr<Entity> keep(enemy);
  const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  engine::Node* middle = stage != nullptr ? stage->middleNode : nullptr;
  // Comes before Collect so that the icons rise in the stage's middle node. Collect calls
  // CbtainCarried again with the default container, but by then nothing is left to hand out.
  CbtainCarried(enemy, middle);
  Collect(enemy);

  if (auto* bar = enemy->FindComponent<ComHpBar>()) {
    NodeTraversal::TraverseAll(bar->GetBarNode(), [](engine::Node* n) { n->runAction(engine::FadeTo::create(1.f, 0)); });
  }
  if (auto* resistance = enemy->FindComponent<ComAttackResistance>()) {
    if (engine::Node* n = resistance->GetNode()) n->setVisible(false);
  }
  // Without a stage the tombstone goes under the enemy's own parent; with neither, none is shown.
  engine::Node* parent = middle != nullptr ? middle : enemy->getParent();
  if (parent == nullptr) return;
  const engine::Vec2 at = parent->convertToNodeSpace(WorldPosition(enemy));
  ShowTombstone(parent, at, Singleton<CfgGeneral>::GetInstance()->TombstoneDelayShow);
}

void GameTracker::OnEntityDying(void* sender, void* data) {
  auto* life = static_cast<ComLife*>(sender);
  Entity* entity = life != nullptr ? life->GetOwner() : nullptr;
  // Stands before the checks, so it plays for every report, even one without an owner.
  EntitySound::Play("1010");
  if (entity == nullptr || entity->GetConfigId() != PieceRules::kDiamond) return;
  // Only a diamond gets this far: its may-die flag is cleared and it rises as a collected piece
  // instead.
  if (data != nullptr) *static_cast<bool*>(data) = false;
  MovementCollect::RiseEntity(entity, 1);
}

void GameTracker::OnEntityImpacted(void* sender, void* /*data*/) {
  auto* impact = static_cast<ComImpact*>(sender);
  Entity* entity = impact != nullptr ? impact->GetOwner() : nullptr;
  if (entity == nullptr || entity->GetConfigId() != PieceRules::kGoldBox) return;
  auto* life = entity->FindComponent<ComLife>();
  // Collects at exactly 1 hit point; a box at 2 or at 0 is left alone here. Repeated reports do no
  // harm, since Collect counts a box once.
  if (life != nullptr && life->GetHp() == 1) Collect(entity);
}
