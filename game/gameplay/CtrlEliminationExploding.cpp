/*
 * Plays an explosion as a queue of levels consumed by a repeating step on a child node.
 * StartEliminate arms the completion callback and fills the queue from the stored result; each
 * Step takes one level, shows it, hits the occupants and then the borders. Two sets, of cells and
 * of borders, last for the whole explosion, so overlapping levels do not hit twice. SetExplosion
 * has to come before StartEliminate, which otherwise works from whatever result is already stored.
 */
#include "gameplay/CtrlEliminationExploding.h"

#include <deque>
#include <unordered_set>

#include "board/BorderHelper.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "data/TableEffect.h"
#include "engine/Ref.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntitySound.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/GameplaySlots.h"
#include "common/PlayStats.h"

namespace {
const char* const kStep = "UpdateEliminate";
}

class CtrlEliminationExploding::Impl : public engine::Node {
 public:
  CtrlEliminationExploding* owner = nullptr;
  float interval = kDefaultInterval;
  ExplosionResult explosion;
  std::deque<std::vector<engine::Vec2>> levels;
  std::unordered_set<int> exploded;
  std::unordered_set<Entity*> bordersHit;
  bool exploding = false;

  void Start() {
    owner->finished.Arm();
    // A copy, because Step empties the queue while GetScope still reads the stored explosion.
    levels.assign(explosion.levels.begin(), explosion.levels.end());
    if (levels.empty()) {
      owner->finished.Fire(owner);
      return;
    }
    // Cleared per explosion: a cell hit last time may be hit again in this one.
    exploded.clear();
    bordersHit.clear();
    exploding = true;
    PlayStats::Get().explosions += 1;
    schedule([this](float) { Step(); }, interval, kStep);
  }

  void Step() {
    if (levels.empty()) return;
    std::vector<engine::Vec2> level = std::move(levels.front());
    levels.pop_front();
    if (!level.empty()) {
      EntitySound::Play("BombExplosion");
      PlayAnimExplode(level);
    }
    MapData* map = MapData::GetInstance();
    // Occupants are gathered before the first hit. A piece let out of a breaking box into an
    // exploded cell is therefore not struck by the same level, and the exploded set shields it
    // from later ones. The references keep victims alive while others are being hit.
    std::vector<engine::RefPtr<Entity>> victims;
    for (const engine::Vec2& c : level) {
      if (!exploded.insert(ExplosionScope::Key(c)).second) continue;
      PlayStats::Get().cellsExploded += 1;
      MapCell* cell = map->GetCell(c.x, c.y);
      if (cell != nullptr && cell->occupant != nullptr) victims.emplace_back(cell->occupant);
    }
    for (auto& victim : victims) Hit(victim.get());
    for (const engine::Vec2& c : level) HitBorders(c);
    if (levels.empty()) {
      // The step is stopped and the flag cleared before the callback fires, so the callback sees
      // an explosion that is over and can start another.
      unschedule(kStep);
      exploding = false;
      owner->finished.Fire(owner);
    }
  }

  static void Hit(Entity* e) {
    auto* life = e->FindComponent<ComLife>();
    if (life == nullptr) {
      EntitySound::Play("1019");
      return;
    }
    // Immune or already dead occupants are left alone, without even the hit sound.
    if (!life->hurtByExplosion || life->GetHp() < 1) return;
    // Read before the damage, since dying may detach the entity and the released piece needs this
    // parent.
    engine::Node* parent = e->getParent();
    life->TakeDamage(kDamage);
    if (life->GetHp() < 1) {
      GameplaySlots::Get().Collect(e);
      // The piece inside a box stays on the board.
      if (auto* box = e->FindComponent<ComContainable>()) {
        if (box->GetContainedEntity() != nullptr) box->ReleaseEntity(parent);
      }
    }
    EntitySound::Play("1019");
  }

  void HitBorders(const engine::Vec2& c) {
    for (Direction side : {Direction::Bottom, Direction::Top, Direction::Left, Direction::Right}) {
      Entity** slot = BorderHelper::FindBorderCell(c, side);
      if (slot == nullptr || *slot == nullptr) continue;
      Entity* border = *slot;
      auto* life = border->FindComponent<ComLife>();
      if (life == nullptr || !life->hurtByExplosion) continue;
      // A border between two exploding cells is hit once.
      if (!bordersHit.insert(border).second) continue;
      engine::RefPtr<Entity> keep(border);
      life->TakeDamage(kDamage);
      // The slot is emptied only if it still holds this border, as the damage may already have
      // changed it. The reference above keeps the border readable until then.
      if (life->GetHp() < 1 && *slot == border) *slot = nullptr;
    }
  }
};

CtrlEliminationExploding* CtrlEliminationExploding::create() { return engine::create<CtrlEliminationExploding>(); }

bool CtrlEliminationExploding::init() {
  if (!engine::Node::init()) return false;
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  impl_->owner = this;
  // The scene tree owns the child, so impl_ stays a plain pointer that lives as long as this
  // node's hold on it.
  addChild(impl_);
  return true;
}

void CtrlEliminationExploding::SetInterval(float seconds) {
  // Negative and NaN values are ignored and the old interval stays. The value is read when an
  // explosion starts, so one already running keeps its pace.
  if (seconds >= 0.f) impl_->interval = seconds;
}
float CtrlEliminationExploding::GetInterval() const { return impl_->interval; }
void CtrlEliminationExploding::SetExplosion(const ExplosionResult& explosion) { impl_->explosion = explosion; }
const std::vector<engine::Vec2>& CtrlEliminationExploding::GetScope() const { return impl_->explosion.cells; }
void CtrlEliminationExploding::StartEliminate() { impl_->Start(); }
bool CtrlEliminationExploding::IsExploding() const { return impl_->exploding; }

void CtrlEliminationExploding::PlayAnimExplode(const std::vector<engine::Vec2>& cells) {
  engine::Node* top = LevelSceneNodes::GetTopContainer();
  const CiEffect* effect = TableEffect::GetInstance()->Find("BombExplosion");
  // The effect is optional: without a container or a table entry nothing is shown, and Step still
  // deals its damage.
  if (top == nullptr || effect == nullptr) return;
  auto it = effect->EffectAnimation.find("Explode");
  if (it == effect->EffectAnimation.end()) return;
  for (const engine::Vec2& c : cells) {
    EffectHelper::LaunchArmatures(it->second, top->convertToNodeSpace(MapInfoHelper::GetPositionInWorld(c)), top,
                                  nullptr);
  }
}
