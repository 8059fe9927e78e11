/*
 * Gives a landed piece z order y + 100, truncated (250.7 gives 350), then plays "Ground".
 */
#include "entity/ComFall.h"

#include "entity/ComArmature.h"

void ComFall::OnFallFinished() {
  if (owner_ == nullptr) return;
  owner_->setLocalZOrder(static_cast<int>(owner_->getPositionY() + 100.f));
  if (auto* c = owner_->FindComponent<ComArmature>()) c->Play("Ground", ComArmature::kLoopOnce, false);
}
