/*
 * Builds a bullet entity from its table row and the Animation row that one names. Both rows are
 * looked up before the entity is made, so a missing one leaves nothing half built. The components
 * are then attached one by one, with speed and effect maps taken from the bullet row.
 */
#include "entity/BulletFactory.h"

#include <memory>

#include "entity/ComBulletFly.h"
#include "common/InformationBox.h"
#include "data/TableBullet.h"
#include "engine/Armature.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/FactorySupport.h"

// Bullets are drawn by their armature; the row's "IdSprite" is not shown.
Entity* BulletFactory::Create(const std::string& id) {
  const CiBullet* row = TableBullet::GetInstance()->Find(id);
  if (row == nullptr) {
    InformationBox::Show("Bullet table has no row. Id: " + id);
    return nullptr;
  }
  const CiAnimation* animation = FactorySupport::FindAnimation(row->AnimationId, id);
  if (animation == nullptr) return nullptr;

  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;
  entity->AddComponent(std::make_shared<ComLife>());

  auto armature = std::make_shared<ComArmature>();
  entity->AddComponent(armature);
  // Has to come before Play, which looks "Fly" up in this mapping.
  armature->SetMapping(animation->AnimationNameMapping);
  // Without an armature the bullet is still returned and flies with no body.
  if (engine::Armature* body = FactorySupport::MakeArmature(animation->ArmatureDataName, id)) {
    armature->SetArmatureMain(body);
    armature->Play("Fly", ComArmature::kLoopDefault, false);
  }

  entity->AddComponent(std::make_shared<ComAdditionalData>());
  auto fly = std::make_shared<ComBulletFly>();
  fly->speed = row->Speed;
  entity->AddComponent(fly);

  auto particles = std::make_shared<ComEffectParticle>();
  particles->effectMap = row->EffectParticle;
  entity->AddComponent(particles);
  auto armatures = std::make_shared<ComEffectArmature>();
  armatures->effectMap = row->EffectAnimation;
  entity->AddComponent(armatures);

  // Draws the bullet above siblings with a lower local order.
  entity->setLocalZOrder(10000);
  return entity;
}
