/*
 * Plays a close-range attack as a chain of timed actions on the host node, while the role itself
 * is moved through targeted actions. Melee copies what the later steps need, plays the ready clip
 * and sends the role to RushPoint. On arrival the chain splits into delayed damage and the way
 * back, and each branch ends in PartDone, which calls the callback on the second report. The steps
 * that touch the object first test a weak copy of alive_, so they do nothing once it has been
 * destroyed.
 */
#include "combat/CtrlAttackMelee.h"

#include <string>
#include <utility>
#include <vector>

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
// An entity without a bounding rect counts as having no width, so RushPoint then measures from its
// position alone.
float HalfWidth(Entity* e) {
  auto* rect = e->FindComponent<ComBoundingRect>();
  return rect != nullptr ? rect->size.width * 0.5f : 0.f;
}
}  // namespace

CtrlAttackMelee::CtrlAttackMelee() : alive_(std::make_shared<int>(0)) {}
CtrlAttackMelee::~CtrlAttackMelee() = default;

// With the enemy at x 300 and 80 wide and the role 60 wide, the role stops at 300 - 40 - 30 = 230,
// one unit lower than the enemy.
engine::Vec2 CtrlAttackMelee::RushPoint(Entity* role, Entity* enemy) {
  engine::Vec2 e = enemy->getPosition();
  return engine::Vec2(e.x - HalfWidth(enemy) - HalfWidth(role), e.y - 1.f);
}

// The callback is moved into a local and the member cleared before the call, so it cannot run
// twice. It can lead back into CtrlPlayerRoleAttack::Start, which destroys this object, so nothing
// here or in the callers may touch a member after PartDone.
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
  // Kept as a member copy because item points into it.
  record_ = record;
  done_ = std::move(done);
  // One part for the damage and one for the way back; the particle effects are not counted, so the
  // end of the attack does not wait for them.
  pending_ = 2;
  start_ = role->getPosition();
  const PlayerRoleItem* item = record_.FindRole(role);
  // A role absent from the record attacks with the values of a default item instead of stopping,
  // so the callback still comes.
  PlayerRoleItem fallback;
  if (item == nullptr) item = &fallback;
  const int level = item->attackLevel;
  const int value = item->attackValue;
  // The clip names are resolved to strings now because item may point at the local fallback, which
  // is gone when the timed steps run.
  const std::string hitClip = item->Clip("AttackHit");
  const std::string backClip = item->Clip("AttackBack");
  const std::string rushClip = item->Clip("AttackRush");
  // Only the parts of the parameters the hit reads travel with it, not the
  // whole set with its table of effects.
  auto effects = param.effectAnimations.find("Melee");
  const bool hasEffects = effects != param.effectAnimations.end();
  std::vector<std::pair<std::string, std::string>> effectList;
  if (hasEffects) effectList = effects->second;
  const float effectDelay = param.meleeEffectDelay;
  const float hurtDelay = param.hurtDelay;
  std::weak_ptr<int> alive = alive_;

  auto onArrived = [this, alive, host, role, enemy, level, value, hitClip, backClip, hasEffects,
                    effectList = std::move(effectList), effectDelay, hurtDelay] {
    // Must stay ahead of everything else, since start_ and PartDone below belong to an object that
    // may no longer exist.
    if (alive.expired()) return;
    float hit = AttackClip::Play(role, hitClip, false);
    if (hasEffects) {
      auto list = effectList;
      // Looks the stage up when the delay is over rather than when it is set, and captures no
      // this, so it needs no alive test.
      host->runAction(engine::Sequence::create(engine::DelayTime::create(effectDelay),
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
    // Runs beside the way back, and either may end last: with a hurtDelay of 0.3 and a hit clip of
    // 0.5 seconds the damage falls at 0.3, the role is home at 0.6, and the callback comes then.
    host->runAction(engine::Sequence::create(engine::DelayTime::create(hurtDelay),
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

  // Play's result serves as the length of the wait, so the rush starts when the ready clip is
  // over.
  float ready = AttackClip::Play(role, item->Clip("AttackReady"), false);
  engine::Vec2 rush = RushPoint(role, enemy);
  host->runAction(engine::Sequence::create(
      engine::DelayTime::create(ready), engine::CallFunc::create([role, rushClip] { AttackClip::Play(role, rushClip, false); }),
      engine::TargetedAction::create(role, engine::MoveTo::create(0.1f, rush)), engine::CallFunc::create(std::move(onArrived))));
}
