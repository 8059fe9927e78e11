/*
 * Wraps the armature named by an Animation row in a bare entity whose config id is that row's id.
 */
#include "entity/FactoryAnimationEntity.h"

#include <memory>

#include "common/InformationBox.h"
#include "data/TableAnimation.h"
#include "engine/Armature.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"
#include "entity/FactorySupport.h"

Entity* FactoryAnimationEntity::Create(const std::string& id) {
  const CiAnimation* row = FactorySupport::FindAnimation(id, "animation entity");
  if (row == nullptr) return nullptr;
  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;
  auto armature = std::make_shared<ComArmature>();
  entity->AddComponent(armature);
  // If the armature cannot be made, the entity is still returned, with a component that has a
  // mapping but no body.
  if (engine::Armature* body = FactorySupport::MakeArmature(row->ArmatureDataName, id)) armature->SetArmatureMain(body);
  armature->SetMapping(row->AnimationNameMapping);
  return entity;
}
