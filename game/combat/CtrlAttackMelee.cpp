#include "combat/CtrlAttackMelee.h"

#include "board/LyrStage.h"
#include "combat/AttackClip.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "combat/ShakeStage.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "entity/ComBoundingRect.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"

namespace {
float HalfWidth(Entity* e) {
  auto* rect = e->FindComponent<ComBoundingRect>();
  return rect != nullptr ? rect->size.width * 0.5f : 0.f;
}
}  // namespace

CtrlAttackMelee::CtrlAttackMelee() : alive_(std::make_shared<int>(0)) {}
CtrlAttackMelee::~CtrlAttackMelee() = default;

engine::Vec2 CtrlAttackMelee::RushPoint(Entity* role, Entity* enemy) {
  engine::Vec2 e = enemy->getPosition();
  return engine::Vec2(e.x - HalfWidth(enemy) - HalfWidth(role), e.y - 1.f);
}

void CtrlAttackMelee::PartDone() {
  if (pending_ <= 0) return;
  if (--pending_ == 0 && done_) {
    Callback done = std::move(done_);
    done_ = nullptr;
    done();
  }
}

void CtrlAttackMelee::Melee(engine::Node* host, Entity* role, Entity* enemy, const AttackIndicationRet& record,
                            const ComAttack::Param& param, Callback done) {
  record_ = record;
  done_ = std::move(done);
  pending_ = 2;
  start_ = role->getPosition();
  const PlayerRoleItem* item = record_.FindRole(role);
  PlayerRoleItem fallback;
  if (item == nullptr) item = &fallback;
  const int level = item->attackLevel;
  const int value = item->attackValue;
  const std::string hitClip = item->Clip("AttackHit");
  const std::string backClip = item->Clip("AttackBack");
  const std::string rushClip = item->Clip("AttackRush");
  const ComAttack::Param p = param;
  std::weak_ptr<int> alive = alive_;

  auto onArrived = [this, alive, host, role, enemy, level, value, hitClip, backClip, p] {
    if (alive.expired()) return;
    float hit = AttackClip::Play(role, hitClip, false);
    auto effects = p.effectAnimations.find("Melee");
    if (effects != p.effectAnimations.end()) {
      auto list = effects->second;
      host->runAction(engine::Sequence::create(engine::DelayTime::create(p.meleeEffectDelay),
                                               engine::CallFunc::create([enemy, list] {
                                                 LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
                                                 if (stage == nullptr || stage->popupNode == nullptr) return;
                                                 engine::Vec2 centre;
                                                 if (auto* rect = enemy->FindComponent<ComBoundingRect>()) {
                                                   centre = rect->centerPosition;
                                                 }
                                                 engine::Vec2 at = stage->popupNode->convertToNodeSpace(
                                                     enemy->convertToWorldSpace(centre));
                                                 EffectHelper::LaunchArmatures(list, at, stage->popupNode, nullptr);
                                               })));
    }
    host->runAction(engine::Sequence::create(engine::DelayTime::create(p.hurtDelay),
                                             engine::CallFunc::create([this, alive, role, enemy, value, level] {
                                               if (alive.expired()) return;
                                               CtrlPlayerRoleAttack::Attack(role, enemy, value);
                                               ShakeStage(level);
                                               PartDone();
                                             })));
    host->runAction(engine::Sequence::create(
        engine::DelayTime::create(hit), engine::CallFunc::create([role, backClip] { AttackClip::Play(role, backClip, false); }),
        engine::TargetedAction::create(role, engine::MoveTo::create(0.1f, start_)),
        engine::CallFunc::create([this, alive, role] {
          if (alive.expired()) return;
          AttackClip::Play(role, "Idle", true);
          PartDone();
        })));
  };

  float ready = AttackClip::Play(role, item->Clip("AttackReady"), false);
  engine::Vec2 rush = RushPoint(role, enemy);
  host->runAction(engine::Sequence::create(
      engine::DelayTime::create(ready), engine::CallFunc::create([role, rushClip] { AttackClip::Play(role, rushClip, false); }),
      engine::TargetedAction::create(role, engine::MoveTo::create(0.1f, rush)), engine::CallFunc::create(onArrived)));
}
