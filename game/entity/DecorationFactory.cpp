/*
 * Builds a decoration entity from its table row and starts its looping clip. A missing row shows
 * an error and gives null, but when only the armature cannot be made, the entity is still
 * returned, with an armature component that has no body.
 */
#include "entity/DecorationFactory.h"

#include <memory>

#include "common/InformationBox.h"
#include "data/TableDecoration.h"
#include "engine/Armature.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"
#include "entity/FactorySupport.h"

Entity* DecorationFactory::Create(const std::string& id) {
  const CiDecoration* row = TableDecoration::GetInstance()->Find(id);
  if (row == nullptr) {
    InformationBox::Show("Decoration table has no row. Id: " + id);
    return nullptr;
  }
  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;
  auto armature = std::make_shared<ComArmature>();
  entity->AddComponent(armature);
  armature->SetMapping(row->Anim);
  if (engine::Armature* body = FactorySupport::MakeArmature(row->ArmatureDataName, id)) {
    armature->SetArmatureMain(body);
    armature->Play("Show", ComArmature::kLoopForever, false);
  }
  return entity;
}
