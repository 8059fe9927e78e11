/*
 * Looks up the particle effects mapped to an event name and launches them at the owner's position
 * through EffectHelper.
 */
#include "entity/ComEffectParticle.h"

#include "entity/EffectHelper.h"

bool ComEffectParticle::Emit(const std::string& event) {
  auto it = effectMap.find(event);
  if (it == effectMap.end() || owner_ == nullptr) return false;
  engine::Node* parent = target_ ? target_.get() : owner_->getParent();
  EffectHelper::LaunchParticles(it->second, owner_->getPosition(), parent, placement);
  return true;
}
