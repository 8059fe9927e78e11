/*
 * Lets eruptors throw new pieces over coloured ones, then reports once every throw has landed.
 * Start picks the eruptors whose countdown is due, Erupt ranks the targets through Order and
 * launches the jumps, and Landed counts them down in inAir until Finish fires the callback. The
 * new piece takes over the target's cell as it is thrown, while the target itself dies only at the
 * landing.
 */
#include "gameplay/CtrlErupt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/GameRandom.h"
#include "common/PlayStats.h"
#include "data/StringHelper.h"
#include "engine/Ref.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComForms.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/GameEntityFind.h"
#include "gameplay/CompletionCallback.h"
#include "gameplay/JumpAction.h"
#include "gameplay/MechanismRules.h"

namespace {
engine::Vec2 CellOf(Entity* e) {
  auto* a = e != nullptr ? e->FindComponent<ComCellAssociation>() : nullptr;
  return a != nullptr ? a->coord : engine::Vec2(-1.f, -1.f);
}
// Row first, then column: (5,1) comes before (0,2).
bool CellBefore(const engine::Vec2& a, const engine::Vec2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
}  // namespace

// Leaves the next target at the back, where Erupt takes it. Farthest sorts first, so the nearest
// is thrown at first: from (4,4), the cells (4,5), (6,4) and (4,7) are listed as (4,7), (6,4),
// (4,5). OutsideIn reverses that, and ScopeRect1 keeps only the eight neighbours, here (4,5).
void CtrlErupt::Order(std::vector<Entity*>& candidates, const engine::Vec2& cell, const std::string& mode) {
  GameRandom::Shuffle(candidates.begin(), candidates.end());
  auto distance = [&cell](Entity* e) { return CellOf(e).distanceSquared(cell); };
  const bool random = mode == "Random";
  std::stable_sort(candidates.begin(), candidates.end(), [&](Entity* a, Entity* b) {
    const float da = distance(a), db = distance(b);
    if (da != db) return da > db;
    // In Random mode equal distances keep their shuffled order, which the stable sort preserves;
    // distance still ranks first. In the other modes the lower row, then the lower column, ends up
    // nearer the back.
    return !random && CellBefore(CellOf(b), CellOf(a));
  });
  if (mode == "OutsideIn") {
    std::reverse(candidates.begin(), candidates.end());
  } else if (mode == "ScopeRect1") {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&cell](Entity* e) {
                                      engine::Vec2 c = CellOf(e);
                                      float dx = std::fabs(c.x - cell.x), dy = std::fabs(c.y - cell.y);
                                      return dx > 1.f || dy > 1.f || (dx == 0.f && dy == 0.f);
                                    }),
                     candidates.end());
  }
}

struct CtrlErupt::Impl {
  CompletionCallback done;
  CtrlErupt* owner = nullptr;
  int inAir = 0;
  // Landing callbacks copy this weak reference, so a jump that outlasts the owner does not keep
  // the Impl alive.
  std::weak_ptr<Impl> self;

  void Finish() {
    if (done.IsArmed()) done.Fire(owner, nullptr);
  }

  void Start() {
    done.Arm();
    std::vector<Entity*> all, eruptors;
    GameEntityFind::FindEntitiesOnGround(all);
    for (Entity* e : all) {
      if (e->GetConfigId().rfind("Eruptor", 0) == 0) eruptors.push_back(e);
    }
    // With nothing to throw from or at, the phase ends here and no countdown is touched.
    if (eruptors.empty() || MechanismRules::ColouredOnGround().empty()) {
      Finish();
      return;
    }
    inAir = 0;
    // Held until every throw has started: a landing on the next frame must
    // not finish the phase while later eruptors still have to throw.
    ++inAir;
    for (Entity* e : eruptors) {
      if (!MechanismRules::EruptorEnabled(e)) continue;
      if (!MechanismRules::CountDown(e->FindComponent<ComAdditionalData>())) continue;
      Erupt(e);
    }
    // Gives back the hold. Without a throw the count goes from 1 to 0 and the phase finishes now;
    // with two throws it drops from 3 to 2 and the second landing finishes it.
    Landed();
  }

  void Landed() {
    if (--inAir <= 0) Finish();
  }

  void Erupt(Entity* eruptor) {
    auto* data = eruptor->FindComponent<ComAdditionalData>();
    if (data == nullptr) return;
    // Asked for again per eruptor, because an earlier one may already have taken cells over.
    std::vector<Entity*> candidates = MechanismRules::ColouredOnGround();
    const int quantity = data->GetNumber("EruptedEntityQuantity");
    const std::string id = data->GetText("EruptedEntityId");
    Order(candidates, CellOf(eruptor), data->GetText("EruptingMode"));
    std::vector<std::string> forms;
    if (!data->GetText("EruptedEntityFormNames").empty())
      StringHelper::Split(data->GetText("EruptedEntityFormNames"), ",", forms);
    engine::Node* parent = eruptor->getParent();
    bool thrown = false;
    for (int i = 0; i < quantity && !candidates.empty() && parent != nullptr; ++i) {
      Entity* target = candidates.back();
      candidates.pop_back();
      Entity* m = EntityCache::GetInstance()->GetEntity(id);
      // The count has not been raised yet, so stopping here leaves no landing to wait for.
      if (m == nullptr) break;
      if (auto* armature = eruptor->FindComponent<ComArmature>()) {
        armature->Play("Erupt", ComArmature::kLoopOnce, true);
        armature->AddAnimation("Idle", ComArmature::kLoopForever);
      }
      if (!forms.empty()) {
        if (auto* f = m->FindComponent<ComForms>()) f->formNames = forms;
      }
      ++inAir;
      ++PlayStats::Get().eruptions;
      thrown = true;
      m->setPosition(eruptor->getPosition());
      parent->addChild(m, 9999);
      const engine::Vec2 cell = CellOf(target);
      // The target must let go of the cell before the new piece claims it, and its coordinate is
      // read before that.
      target->GetComponent<ComCellAssociation>()->DisassociateCoord();
      if (auto* a = m->FindComponent<ComCellAssociation>()) a->AssociateCoord(cell);
      std::weak_ptr<Impl> weak = self;
      // The jump's callback holds the target until the landing, and kills it there even if the
      // controller is gone by then.
      engine::RefPtr<Entity> keep(target);
      JumpAction::Jump(m, target->getPosition(), [weak, keep] {
        if (auto* life = keep->FindComponent<ComLife>()) life->OnDying();
        if (auto impl = weak.lock()) impl->Landed();
      });
    }
    // One sound per eruptor, however many pieces it threw.
    if (thrown) EntitySound::Play("EruptorErupt");
  }
};

CtrlErupt::CtrlErupt() : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  // Can only be set once the shared_ptr exists, so not inside Impl itself.
  impl_->self = impl_;
}
// A landing in progress may hold the Impl a little longer than this object; it then finds null
// instead of a dangling owner.
CtrlErupt::~CtrlErupt() { impl_->owner = nullptr; }
void CtrlErupt::SetCallback(Callback callback) { impl_->done.Set(std::move(callback)); }
void CtrlErupt::Start() { impl_->Start(); }
