/*
 * Runs the spreading phase of a round. Start compares the collected count of kId with the count it
 * last saw, and a change ends the phase with no spread. Otherwise it counts down the pieces on the
 * ground, pairs those that are due with their open coloured neighbours, shuffles the pairs and
 * hands the first to Spread. Spread puts a fresh cached entity in the victim's cell within the
 * same call. Each path ends in Finish, so the phase is over before Start returns.
 */
#include "gameplay/CtrlExpand.h"

#include <utility>
#include <vector>

#include "board/BorderHelper.h"
#include "board/GameState.h"
#include "entity/MapData.h"
#include "board/TileExpandHelper.h"
#include "common/GameRandom.h"
#include "common/PlayStats.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/GameEntityFind.h"
#include "gameplay/CompletionCallback.h"
#include "gameplay/MechanismRules.h"

namespace {
const char* const kId = "Expansionist";
}

struct CtrlExpand::Impl {
  CompletionCallback done;
  int lastCollected = 0;
  CtrlExpand* owner = nullptr;

  void Finish() {
    if (done.IsArmed()) done.Fire(owner, nullptr);
  }

  void Start() {
    done.Arm();
    const auto& collected = GameState::GetInstance()->Collected;
    auto it = collected.find(kId);
    const int now = it != collected.end() ? it->second : 0;
    // A change skips the countdowns too, so no piece comes closer to acting in such a round. With
    // lastCollected 2 and now 3, this round stores 3 and ends; if the count is still 3 next round,
    // the phase goes on.
    if (now != lastCollected) {
      lastCollected = now;
      Finish();
      return;
    }
    std::vector<Entity*> all;
    GameEntityFind::FindEntitiesOnGround(kId, all);
    std::vector<Entity*> acting;
    // CountDown runs from the last piece to the first, but inserting at the front keeps `acting`
    // in the order of `all`: A, B, C are counted as C, B, A and stored as A, B, C.
    for (auto i = all.rbegin(); i != all.rend(); ++i) {
      if (MechanismRules::CountDown((*i)->FindComponent<ComAdditionalData>())) acting.insert(acting.begin(), *i);
    }
    struct Option {
      Entity* from;
      engine::Vec2 to;
    };
    std::vector<Option> options;
    MapData* map = MapData::GetInstance();
    for (Entity* x : acting) {
      auto* a = x->FindComponent<ComCellAssociation>();
      if (a == nullptr) continue;
      engine::Vec2 around[4];
      TileExpandHelper::Expand4Direction(a->coord, around);
      for (const engine::Vec2& n : around) {
        MapCell* cell = map->GetCell(n.x, n.y);
        if (cell == nullptr || !map->IsInside(static_cast<int>(n.x), static_cast<int>(n.y))) continue;
        if (n.x < 0.f || n.y < 0.f) continue;
        if (cell->type != MapCell::kPlaceable || !MechanismRules::IsColoured(cell->occupant)) continue;
        if (BorderHelper::IsBlocked(a->coord, n)) continue;
        // One entry per pair, so a piece with three open neighbours has three entries in the draw
        // against one for a piece with a single neighbour.
        options.push_back({x, n});
      }
    }
    if (options.empty()) {
      Finish();
      return;
    }
    GameRandom::Shuffle(options.begin(), options.end());
    Spread(options.front().from, options.front().to);
  }

  void Spread(Entity* x, const engine::Vec2& to) {
    EntitySound::Play("ExpansionistExpanding");
    Entity* victim = MapData::GetInstance()->GetCell(to.x, to.y)->occupant;
    engine::Node* ground = MechanismRules::GroundNode(x);
    Entity* grown = EntityCache::GetInstance()->GetEntity(kId);
    if (grown == nullptr || ground == nullptr) {
      Finish();
      return;
    }
    // The new one keeps the round countdown of the one it grew from.
    auto* from = x->FindComponent<ComAdditionalData>();
    auto* into = grown->FindComponent<ComAdditionalData>();
    if (from != nullptr && into != nullptr) {
      for (const char* key : {"ActionRoundCurrent", "ActionRoundMax"}) {
        auto k = from->numbers.find(key);
        if (k != from->numbers.end()) into->numbers[key] = k->second;
      }
    }
    ground->addChild(grown, x->getLocalZOrder());
    grown->setPosition(x->getPosition());
    // Position and z-order are read before OnDying, so the placement does not depend on what dying
    // does to the victim.
    const engine::Vec2 target = victim != nullptr ? victim->getPosition() : x->getPosition();
    const int z = victim != nullptr ? victim->getLocalZOrder() : x->getLocalZOrder();
    ++PlayStats::Get().expansions;
    // The step onto the cell takes no time: done here, so nothing can cut
    // the phase short.
    grown->setPosition(target);
    if (victim != nullptr) {
      if (auto* life = victim->FindComponent<ComLife>()) life->OnDying();
    }
    if (auto* armature = grown->FindComponent<ComArmature>()) armature->Play("Attack", ComArmature::kLoopDefault, true);
    if (auto* a = grown->FindComponent<ComCellAssociation>()) a->AssociateCoord(to);
    grown->setLocalZOrder(z);
    Finish();
  }

  std::weak_ptr<Impl> self;
};

CtrlExpand::CtrlExpand() : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  // Held weakly, since a shared pointer to itself would keep the Impl alive for good.
  impl_->self = impl_;
}
CtrlExpand::~CtrlExpand() { impl_->owner = nullptr; }
void CtrlExpand::SetCallback(Callback callback) { impl_->done.Set(std::move(callback)); }
void CtrlExpand::Start() { impl_->Start(); }
