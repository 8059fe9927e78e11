/*
 * Carries a thrown skill entity from thrower to board: it enters the flight node at the launch
 * point, takes over the target's cell and finally moves under the target's parent. Positions pass
 * through world space because the nodes involved may have different parents.
 */
#include "combat/SkillThrowHelper.h"

#include "entity/ComSkillable.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"

engine::Node* SkillThrowHelper::Sky(const std::function<engine::Node*()>& source) {
  engine::Node* sky = source ? source() : nullptr;
  return sky != nullptr ? sky : engine::Director::getInstance()->getRunningScene();
}

void SkillThrowHelper::PlaceAtLaunchPoint(Entity* skill, Entity* thrower, engine::Node* sky) {
  auto* skillable = thrower->FindComponent<ComSkillable>();
  engine::Vec2 local = skillable != nullptr ? skillable->launchPoint : engine::Vec2();
  engine::Vec2 world = thrower->convertToWorldSpace(local);
  sky->addChild(skill);
  skill->setPosition(sky->convertToNodeSpace(world));
}

void SkillThrowHelper::TakeCell(Entity* skill, Entity* target) {
  auto* from = target->FindComponent<ComCellAssociation>();
  if (from == nullptr) return;
  // Copied before the target lets go of the cell, so the new association does not depend on what
  // coord holds afterwards.
  const engine::Vec2 cell = from->coord;
  from->DisassociateCoord();
  if (auto* to = skill->FindComponent<ComCellAssociation>()) to->AssociateCoord(cell);
}

engine::Vec2 SkillThrowHelper::PositionIn(Entity* target, engine::Node* node) {
  engine::Node* parent = target->getParent();
  engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
  return node != nullptr ? node->convertToNodeSpace(world) : world;
}

// The target must still have its parent, since parent, z order and position are read from it;
// without one the skill entity stays where it is.
void SkillThrowHelper::Land(Entity* skill, Entity* target) {
  engine::Node* parent = target->getParent();
  if (parent == nullptr) return;
  // Holds a reference while the entity is between parents, when the old parent's reference is
  // gone.
  engine::RefPtr<Entity> keep(skill);
  skill->removeFromParent(false);
  parent->addChild(skill, target->getLocalZOrder());
  skill->setPosition(target->getPosition());
}
