/*
 * Looks up the armature effects mapped to an event name and launches them at the owner's position
 * through EffectHelper.
 */
#include "entity/ComEffectArmature.h"

#include "entity/EffectHelper.h"

bool ComEffectArmature::Emit(const std::string& event) {
  auto it = effectMap.find(event);
  if (it == effectMap.end() || owner_ == nullptr) return false;
  engine::Node* parent = target_ ? target_.get() : owner_->getParent();
  EffectHelper::LaunchArmatures(it->second, owner_->getPosition(), parent, placement);
  return true;
}
