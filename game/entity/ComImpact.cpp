/*
 * Applies one impact to the owner. An owner whose config id starts with "Eruptor" gets its enabled
 * count refilled, and independently a ComLife marked hurtByImpact loses one hit point. At zero the
 * contents of a container are released before the death starts.
 */
#include "entity/ComImpact.h"

#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/EntitySound.h"

struct ComImpact::Impl {
  Entity* owner = nullptr;
  bool canDie = true;
  ComImpact* self = nullptr;
};

ComImpact::ComImpact() : impl_(std::make_unique<Impl>()) { impl_->self = this; }
ComImpact::~ComImpact() = default;

void ComImpact::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  impl_->owner = owner;
}

void ComImpact::SetCanDie(bool canDie) { impl_->canDie = canDie; }
bool ComImpact::GetCanDie() const { return impl_->canDie; }

void ComImpact::OnImpacted() {
  Entity* owner = owner_;
  if (owner == nullptr) return;
  // Keeps the owner alive to the end of the method, since dying can remove it from its parent.
  engine::RefPtr<Entity> keep(owner);
  if (owner->GetConfigId().rfind("Eruptor", 0) == 0) {
    if (auto* armature = owner->FindComponent<ComArmature>()) armature->Play("Stop", ComArmature::kLoopForever, false);
    if (auto* data = owner->FindComponent<ComAdditionalData>()) {
      data->numbers["EruptorEnabledCount"] = data->GetNumber("EruptorEnabledCountMax");
    }
    EntitySound::Play("EruptorImpact");
  }
  auto* life = owner->FindComponent<ComLife>();
  if (life == nullptr || !life->hurtByImpact) return;
  int h = life->GetHp();
  // With dying disabled, a hit at 1 hit point is ignored entirely: no effect and no callback.
  if (!impl_->canDie && h <= 1) return;
  life->SetHp(h - 1);
  life->PlayHurtEffect();
  if (impactedCallback) impactedCallback(this, nullptr);
  if (h - 1 < 1) {
    if (auto* container = owner->FindComponent<ComContainable>()) container->ReleaseEntity(nullptr);
    life->OnDying();
  }
}
