/*
 * Assembles an enemy entity from its table row. The Animation and Effect rows are looked up before
 * the entity is made, so a missing one returns null with nothing to undo. After that the
 * components are added one by one and tied together by callbacks: life changes drive the hit-point
 * bar, and effects are placed by the bounding rectangle. These callbacks hold plain pointers,
 * which rely on the entity owning the components.
 */
#include "entity/EnemyFactory.h"

#include <memory>

#include "entity/ComAttackResistance.h"
#include "entity/ComHpBar.h"
#include "entity/ComSkillable.h"
#include "common/InformationBox.h"
#include "data/TableEffect.h"
#include "data/TableEnemy.h"
#include "engine/Skeleton.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCarry.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSkillCarry.h"
#include "entity/ComZOrder.h"
#include "entity/Entity.h"
#include "entity/FactoryHooks.h"
#include "entity/FactorySupport.h"

namespace {
// Gives an empty string for a name without a mapping.
std::string Mapped(const ComSkeletonAnimation::Mapping& mapping, const std::string& name) {
  auto it = mapping.find(name);
  return it == mapping.end() ? std::string() : it->second;
}
}  // namespace

Entity* EnemyFactory::Create(const std::string& id) {
  const CiEnemy* row = TableEnemy::GetInstance()->Find(id);
  if (row == nullptr) {
    InformationBox::Show("Neither the Entity nor the Enemy table has a row. Id: " + id);
    return nullptr;
  }
  const CiAnimation* animation = FactorySupport::FindAnimation(row->AnimationId, id);
  const CiEffect* effect = nullptr;
  // An empty id means an enemy without effects, which is no error; only an id that is set but not
  // found stops the creation.
  if (!row->EffectId.empty()) {
    effect = TableEffect::GetInstance()->Find(row->EffectId);
    if (effect == nullptr) {
      InformationBox::Show("Effect table has no row. Id: " + row->EffectId + " (" + id + ")");
      return nullptr;
    }
  }
  // Tested after the effect, so a row with both missing still reports the effect.
  if (animation == nullptr) return nullptr;

  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;

  auto skeletonCom = std::make_shared<ComSkeletonAnimation>();
  if (engine::SkeletonAnimation* skeleton = FactorySupport::MakeSkeleton(*animation, id)) {
    skeletonCom->SetSkeletonAnimation(skeleton);
    skeletonCom->SetMapping(animation->AnimationNameMapping);
    skeletonCom->Play("Idle", true);
    const auto mapping = animation->AnimationNameMapping;
    // A mix applies to one direction only, so the 0.2 s blend is set for each way between the two
    // clips.
    skeleton->setMix(Mapped(mapping, "PettyAction"), Mapped(mapping, "Idle"), 0.2f);
    skeleton->setMix(Mapped(mapping, "Idle"), Mapped(mapping, "PettyAction"), 0.2f);
  }
  // Added even when no skeleton could be made; the component then has no body and no mapping.
  entity->AddComponent(skeletonCom);

  auto armatures = std::make_shared<ComEffectArmature>();
  if (effect != nullptr) armatures->effectMap = effect->EffectAnimation;
  // Runs when an effect starts, so it finds the rectangle that is added further down. With the
  // entity at (400,200) and a centre of (0,60) the effect goes to (400,260); without a rectangle
  // it goes to the entity's own position.
  armatures->placement = [entity](engine::Node* node) {
    engine::Vec2 centre;
    if (auto* rect = entity->FindComponent<ComBoundingRect>()) centre = rect->centerPosition;
    node->setPosition(entity->getPosition() + centre);
  };
  entity->AddComponent(armatures);

  auto life = std::make_shared<ComLife>();
  entity->AddComponent(life);
  life->dyingCallback = FactoryHooks::ForwardEnemyDying();
  // The hit-point callback is connected only further down, so these first values do not reach the
  // bar.
  life->SetHp(row->Hp);
  life->SetHpMax(row->HpMax);

  auto rect = std::make_shared<ComBoundingRect>();
  rect->size = engine::Size(row->BoundingBoxSize.width, row->BoundingBoxSize.height);
  rect->centerPosition = engine::Vec2(row->BoundingBoxCenterPosition.x, row->BoundingBoxCenterPosition.y);
  entity->AddComponent(rect);

  auto zOrder = std::make_shared<ComZOrder>();
  entity->AddComponent(zOrder);
  // Must follow AddComponent, because starting does nothing while the component has no owner.
  zOrder->StartUpdateZOrder();

  auto hpBar = std::make_shared<ComHpBar>();
  entity->AddComponent(hpBar);
  hpBar->GetBarNode()->setPosition(row->HpBarPosition.x, row->HpBarPosition.y);
  hpBar->SetPercentExpected(100);
  ComHpBar* bar = hpBar.get();
  // The plain pointer holds while the entity keeps this bar; adding another ComHpBar would drop it
  // and leave the callback dangling.
  life->hpCallback = [bar](void* sender, void* data) { bar->OnHpChanged(sender, data); };

  auto skillable = std::make_shared<ComSkillable>();
  skillable->launchPoint = engine::Vec2(row->SkillLaunchPoint.x, row->SkillLaunchPoint.y);
  // ThrowSkill keeps the thrown entity hidden for this long before it flies.
  skillable->launchDelay = row->SkillLaunchDelay;
  entity->AddComponent(skillable);

  auto resistance = std::make_shared<ComAttackResistance>();
  entity->AddComponent(resistance);
  resistance->SetColors(row->AttackResistanceColors);
  resistance->GetNode()->setPosition(row->AttackResistancePromptPosition.x, row->AttackResistancePromptPosition.y);

  entity->AddComponent(std::make_shared<ComAdditionalData>());
  entity->AddComponent(std::make_shared<ComCarry>());
  entity->AddComponent(std::make_shared<ComSkillCarry>());

  auto audio = std::make_shared<ComAudioEvent>();
  // ThrowSkill looks for this component on its owner to play "ReleaseSkill".
  audio->mapping = FactorySupport::AudioMapping(row->AudioId, id);
  entity->AddComponent(audio);

  FactorySupport::AddDebug(entity);
  return entity;
}
