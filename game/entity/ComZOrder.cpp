/*
 * Runs updateZOrder from the owner's schedule under one string key; starting first stops the old
 * schedule, so repeated starts leave just one.
 */
#include "entity/ComZOrder.h"

void ComZOrder::StartUpdateZOrder() {
  StopUpdateZOrder();
  if (owner_ == nullptr) return;
  owner_->schedule([this](float dt) { updateZOrder(dt); }, "updateZOrder");
}

void ComZOrder::StopUpdateZOrder() {
  if (owner_ != nullptr) owner_->unschedule("updateZOrder");
}

void ComZOrder::updateZOrder(float /*elapsed*/) {
  if (owner_ == nullptr) return;
  int z = ZOrderFor(owner_->getPositionY());
  if (z != owner_->getLocalZOrder()) owner_->setLocalZOrder(z);
}
