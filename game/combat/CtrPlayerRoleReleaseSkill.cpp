/*
 * Turns the charge that roles have stored into skill throws at coloured pieces and reports once
 * when they have all ended. Starting collects the releases of each role, then launches them one by
 * one; each throw picks its own target, and its landing lowers a shared pending count. When that
 * count reaches zero the phase closes and OnFinished is called. The state sits in a shared Impl,
 * so a landing callback can tell whether the node still exists.
 */
#include "combat/CtrPlayerRoleReleaseSkill.h"

#include <string>
#include <utility>
#include <vector>

#include "board/ExplosionScope.h"

#include "board/LyrStage.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "entity/ComSkillable.h"
#include "combat/SkillThrowHelper.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "common/PlayStats.h"
#include "engine/Ref.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComForms.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"

namespace {
}  // namespace

struct CtrPlayerRoleReleaseSkill::Impl {
  CtrPlayerRoleReleaseSkill* owner = nullptr;
  // Holds a reference to each throwing role until the phase finishes.
  std::vector<engine::RefPtr<Entity>> releasing;
  int pending = 0;
  bool running = false;
  // Weak, because a shared pointer to itself would keep the Impl alive forever.
  std::weak_ptr<Impl> self;

  void Finish() {
    if (!running) return;
    // Cleared before the callback, so the handler may start a new phase and a repeated finish does
    // nothing.
    running = false;
    releasing.clear();
    if (owner != nullptr && owner->OnFinished) {
      // Calls a copy, so the running callable survives if the handler replaces OnFinished or
      // destroys the owner.
      auto cb = owner->OnFinished;
      cb(owner, nullptr);
    }
  }
  void Landed() {
    if (--pending <= 0) Finish();
  }

  void Throw(Entity* role) {
    auto* skillable = role->FindComponent<ComSkillable>();
    Entity* target = ChooseTarget();
    Entity* skill = nullptr;
    if (target != nullptr && skillable != nullptr && !skillable->skillEntityId.empty())
      skill = EntityCache::GetInstance()->GetEntity(skillable->skillEntityId);
    // A throw without a target or skill entity still counts as landed; otherwise pending would
    // never reach zero and the phase would stay open.
    if (skill == nullptr) {
      Landed();
      return;
    }
    engine::Node* sky = SkillThrowHelper::Sky(owner->skyNode);
    SkillThrowHelper::PlaceAtLaunchPoint(skill, role, sky);
    if (auto* forms = skill->FindComponent<ComForms>()) forms->formNames = skillable->skillFormNames;
    if (auto* data = skill->FindComponent<ComAdditionalData>()) {
      data->texts[PieceRules::kSkill] = PieceRules::kTrue;
      auto* roleData = role->FindComponent<ComAdditionalData>();
      data->texts[PieceRules::kColor] = roleData != nullptr ? roleData->GetText(PieceRules::kColor) : std::string();
    }
    if (auto* property = skill->FindComponent<ComEliminationProperty>())
      property->additionalAttack = skillable->additionalAttackValue;
    SkillThrowHelper::TakeCell(skill, target);
    ++PlayStats::Get().roleSkillThrows;
    std::weak_ptr<Impl> weak = self;
    engine::RefPtr<Entity> keepTarget(target);
    engine::RefPtr<Entity> keepSkill(skill);
    // The references keep both entities alive during the flight. The Impl is held weakly: if the
    // node is gone by then, the piece is still hit and just the counting is skipped.
    skillable->ThrowSkill(skill, SkillThrowHelper::PositionIn(target, sky), [weak, keepTarget, keepSkill](void*, void*) {
      SkillThrowHelper::Land(keepSkill.get(), keepTarget.get());
      if (auto* life = keepTarget->FindComponent<ComLife>()) life->OnDying();
      if (auto impl = weak.lock()) impl->Landed();
    });
    if (auto* body = role->FindComponent<ComSkeletonAnimation>()) {
      body->Play("Throw", false);
      body->AddAnimation("Idle", true);
    }
  }

  void Start() {
    if (running) return;
    running = true;
    releasing.clear();
    pending = 0;
    // Throws are gathered first and launched after the loop, so pending holds the full total
    // before any of them can land.
    std::vector<std::pair<Entity*, int>> throws;
    if (LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance()) {
      for (auto& [id, role] : stage->roles) {
        auto* skillable = role != nullptr ? role->FindComponent<ComSkillable>() : nullptr;
        if (skillable == nullptr) continue;
        const int n = TakeReleases(skillable->charge, skillable->need);
        if (n <= 0) continue;
        releasing.emplace_back(role);
        throws.emplace_back(role, n);
        pending += n;
      }
    }
    // With nothing to release the phase ends at once, so OnFinished runs inside this call.
    if (pending == 0) {
      Finish();
      return;
    }
    // Keeps the phase open until every throw has started, so a throw that
    // fails at once cannot end it while others still have to fly.
    ++pending;
    for (auto& [role, n] : throws) {
      for (int i = 0; i < n && running; ++i) Throw(role);
    }
    // Gives back the extra count. With two throws pending goes from 2 to 3; if both fail at once
    // it drops to 1, and this call ends the phase.
    Landed();
  }
};

CtrPlayerRoleReleaseSkill* CtrPlayerRoleReleaseSkill::create() { return engine::create<CtrPlayerRoleReleaseSkill>(); }

bool CtrPlayerRoleReleaseSkill::init() {
  if (!engine::Node::init()) return false;
  impl_ = std::make_shared<Impl>();
  impl_->owner = this;
  impl_->self = impl_;
  return true;
}

CtrPlayerRoleReleaseSkill::~CtrPlayerRoleReleaseSkill() {
  // Whoever still holds the Impl then finds no owner, and Finish skips the callback.
  if (impl_) impl_->owner = nullptr;
}

void CtrPlayerRoleReleaseSkill::Start() { impl_->Start(); }

int CtrPlayerRoleReleaseSkill::TakeReleases(int& charge, int need) {
  // The check on need also guards the division below against zero.
  if (need <= 0 || charge < need) return 0;
  const int n = charge / need;
  // The remainder stays stored for a later release: charge 7 with need 3 gives 2 releases and
  // leaves 1.
  charge %= need;
  return n;
}

Entity* CtrPlayerRoleReleaseSkill::ChooseTarget() {
  MapData* map = MapData::GetInstance();
  // Scans rows upward from the given index and picks at random within the first row that has a
  // coloured piece; null when no row has one.
  auto firstColouredRow = [map](int from) -> Entity* {
    for (int y = from; y < map->GetHeight(); ++y) {
      std::vector<Entity*> row;
      for (int x = 0; x < map->GetWidth(); ++x) {
        Entity* e = map->cells[y][x].occupant;
        if (e != nullptr && PieceRules::IsColouredPieceId(e->GetConfigId())) row.push_back(e);
      }
      if (!row.empty()) return row[static_cast<size_t>(GameRandom::NextBelow(static_cast<long>(row.size())))];
    }
    return nullptr;
  };
  // A thrown bomb must land where explosions reach; only a board with no
  // coloured piece there takes the first coloured row anywhere.
  if (Entity* target = firstColouredRow(ExplosionScope::kFirstExplodingRow)) return target;
  return firstColouredRow(0);
}
