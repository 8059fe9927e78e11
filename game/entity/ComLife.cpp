/*
 * Holds an entity's hit points and runs its death. SetHp and TakeDamage both report to hpCallback,
 * but only SetHp plays the matching "Hp" clip. OnDying asks the veto callback, emits the effects,
 * gives up the cell and removes the owner once a death clip ends, or at once if none plays.
 */
#include "entity/ComLife.h"

#include <string>

#include "entity/ComActionTimeline.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComSkeletonAnimation.h"

void ComLife::NotifyHp() {
  if (!hpCallback) return;
  // The array lives on the stack, so a callback must copy the values if it needs them later.
  int values[2] = {hp_, hpMax_};
  hpCallback(this, values);
}

void ComLife::SetHp(int hp) {
  hp_ = hp;
  // Only the first call counts: SetHp(3) followed by SetHp(1) still makes Restore return to 3.
  if (!hpFreshSet_) {
    // The factory's value: what a fresh entity has.
    hpFresh_ = hp;
    hpFreshSet_ = true;
  }
  if (owner_ != nullptr) {
    if (auto* armature = owner_->FindComponent<ComArmature>()) {
      armature->Play("Hp" + std::to_string(hp), ComArmature::kLoopOnce, false);
    }
    // Layout bodies (gold boxes, rocks, lockers, cushions, diamonds) show
    // their damage states the same way, then go back to idling.
    if (auto* timeline = owner_->FindComponent<ComActionTimeline>()) timeline->PlayOnceThenIdle("Hp" + std::to_string(hp));
  }
  NotifyHp();
}

void ComLife::SetHpMax(int max) {
  hpMax_ = max;
  NotifyHp();
}

void ComLife::TakeDamage(int damage) {
  // Damage after death is ignored, so it cannot start another death.
  if (hp_ < 1) return;
  hp_ -= damage;
  NotifyHp();
  PlayHurtEffect();
  if (hp_ < 1) OnDying();
}

void ComLife::PlayHurtEffect() {
  if (owner_ == nullptr) return;
  std::string name = "Hp" + std::to_string(hp_);
  if (auto* c = owner_->FindComponent<ComEffectArmature>()) c->Emit(name);
  if (auto* c = owner_->FindComponent<ComEffectParticle>()) c->Emit(name);
  if (auto* c = owner_->FindComponent<ComAudioEvent>()) {
    c->Play(name);
    c->Play("Hurt");
  }
}

void ComLife::OnDying() {
  // One death at a time: a second call while the death clip plays would
  // emit, sound and schedule the removal again.
  if (dying_) return;
  bool mayDie = true;
  if (dyingCallback) dyingCallback(this, &mayDie);
  if (!mayDie) return;
  // Set only after the veto, so a refused death can be tried again.
  dying_ = true;
  Entity* owner = owner_;
  if (owner == nullptr) return;
  // Removal may drop the last other reference while this method still uses the owner.
  engine::RefPtr<Entity> keep(owner);
  if (auto* c = owner->FindComponent<ComEffectParticle>()) c->Emit("Die");
  if (auto* c = owner->FindComponent<ComEffectArmature>()) c->Emit("Die");
  if (auto* c = owner->FindComponent<ComCellAssociation>()) c->DisassociateCoord();

  auto remove = [owner]() { owner->removeFromParent(); };
  bool waiting = false;
  if (auto* skeleton = owner->FindComponent<ComSkeletonAnimation>()) {
    waiting = skeleton->PlayDying(remove);
  } else if (auto* armature = owner->FindComponent<ComArmature>()) {
    waiting = armature->PlayDying(remove);
  }
  // The timeline is the fallback when neither body above started a death clip.
  if (!waiting) {
    if (auto* timeline = owner->FindComponent<ComActionTimeline>()) waiting = timeline->PlayDying(remove);
  }
  if (auto* c = owner->FindComponent<ComAudioEvent>()) c->Play("Die");
  if (!waiting) owner->removeFromParent();
}

void ComLife::Restore() {
  // Written directly, so neither a clip nor hpCallback runs.
  hp_ = hpFresh_;
  dying_ = false;
}
