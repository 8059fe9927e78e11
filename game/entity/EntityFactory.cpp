/*
 * Builds a board entity from its Entity table row, joined with the Animation and Effect rows it
 * names; ids without a row go to the enemy factory. Both lookups must succeed before a node is
 * made, so a failed one leaves nothing half built. From then on a missing armature, layout or
 * sprite only means that this part is absent, and the entity is still returned. Components take
 * their values from the rows, and a last pass over the node tree turns on cascading opacity.
 */
#include "entity/EntityFactory.h"

#include <memory>

#include "common/InformationBox.h"
#include "data/KeyValueGroupParser.h"
#include "data/PieceRules.h"
#include "data/TableEffect.h"
#include "data/TableEntity.h"
#include "engine/Armature.h"
#include "engine/Timeline.h"
#include "engine/Sprite.h"
#include "entity/ComActionTimeline.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComBombGeneration.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComSprite.h"
#include "entity/ComAttachable.h"
#include "entity/EnemyFactory.h"
#include "entity/Entity.h"
#include "entity/FactoryHooks.h"
#include "entity/FactorySupport.h"
#include "entity/LevelSceneNodes.h"
#include "entity/NodeTraversal.h"
#include "entity/SpriteFactory.h"

Entity* EntityFactory::Create(const std::string& id) {
  const CiEntity* row = TableEntity::GetInstance()->Find(id);
  if (row == nullptr) return EnemyFactory::Create(id);
  const CiAnimation* animation = FactorySupport::FindAnimation(row->AnimationId, id);
  // Both rows are looked up before giving up, so an id with two bad references reports both at
  // once.
  const CiEffect* effect = TableEffect::GetInstance()->Find(row->EffectId);
  if (effect == nullptr) InformationBox::Show("Effect table has no row. Id: " + row->EffectId + " (" + id + ")");
  if (animation == nullptr || effect == nullptr) return nullptr;

  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;
  entity->setLocalZOrder(100);

  entity->AddComponent(std::make_shared<ComCellAssociation>());

  // Armature and layout are independent: a row can name either, both or neither.
  if (!animation->ArmatureDataName.empty()) {
    auto armature = std::make_shared<ComArmature>();
    entity->AddComponent(armature);
    armature->SetMapping(animation->AnimationNameMapping);
    // On failure the component stays without a body, so code that uses its main node must allow
    // for null.
    if (engine::Armature* body = FactorySupport::MakeArmature(animation->ArmatureDataName, id)) {
      armature->SetArmatureMain(body);
      armature->Play("Init", ComArmature::kLoopDefault, false);
      armature->Play("Idle", ComArmature::kLoopDefault, false);
    }
  }
  if (!animation->CsbFilePath.empty()) {
    auto timeline = std::make_shared<ComActionTimeline>();
    entity->AddComponent(timeline);
    timeline->mapping = animation->AnimationNameMapping;
    if (timeline->Load(animation->CsbFilePath))
      timeline->Play("Idle", false);
    else
      InformationBox::Show("Layout cannot be loaded: " + animation->CsbFilePath + " (" + id + ")");
  }

  auto life = std::make_shared<ComLife>();
  entity->AddComponent(life);
  life->dyingCallback = FactoryHooks::ForwardEntityDying();
  life->SetHp(row->Hp);
  life->SetHpMax(row->HpMax);
  life->hurtByImpact = row->HurtByImpactEnabled;
  life->hurtByExplosion = row->HurtByExplosionEnabled;

  // -1 sorts an effect below siblings at 0 or more; the board entity itself was given 100 above.
  auto behind = [](engine::Node* node) { node->setLocalZOrder(-1); };
  auto particles = std::make_shared<ComEffectParticle>();
  particles->effectMap = effect->EffectParticle;
  // Only the starting target: EntityCache::Restore points both effect components at the effect
  // node when the piece is restored.
  particles->SetTargetNode(LevelSceneNodes::GetTopContainer());
  particles->placement = behind;
  entity->AddComponent(particles);
  auto armatures = std::make_shared<ComEffectArmature>();
  armatures->effectMap = effect->EffectAnimation;
  armatures->SetTargetNode(LevelSceneNodes::GetTopContainer());
  armatures->placement = behind;
  entity->AddComponent(armatures);

  if (engine::Sprite* sprite = SpriteFactory::Create(row->IdSprite)) {
    auto com = std::make_shared<ComSprite>();
    com->SetSpriteMain(sprite);
    entity->AddComponent(com);
  }

  auto rect = std::make_shared<ComBoundingRect>();
  rect->size = engine::Size(row->BoundingBoxSize.width, row->BoundingBoxSize.height);
  rect->centerPosition = engine::Vec2(row->BoundingBoxCenterPosition.x, row->BoundingBoxCenterPosition.y);
  entity->AddComponent(rect);
  // The ground hit test in GameEntityFind works with this circle and skips pieces that lack one.
  auto circle = std::make_shared<ComBoundingCircle>();
  circle->SetCenterPosition(engine::Vec2(row->BoundingBoxCenterPosition.x, row->BoundingBoxCenterPosition.y));
  circle->SetRadius(row->BoundingBoxRadius);
  entity->AddComponent(circle);

  entity->AddComponent(std::make_shared<ComBombGeneration>());
  entity->AddComponent(std::make_shared<ComAttachable>());

  auto fall = std::make_shared<ComFall>();
  fall->fallEnabled = row->FallEnabled;
  entity->AddComponent(fall);

  auto impact = std::make_shared<ComImpact>();
  entity->AddComponent(impact);
  impact->SetCanDie(row->CanImpactDie);
  impact->impactedCallback = FactoryHooks::ForwardEntityImpacted();

  auto connect = std::make_shared<ComConnect>();
  connect->SetConnectableIds(row->ConnectableToIds);
  connect->connectFirst = row->ConnectFirst;
  entity->AddComponent(connect);

  // Added empty to each entity built from a row: EntityCache looks inside both for held diamonds
  // and clears both on restore.
  entity->AddComponent(std::make_shared<ComContainable>());
  entity->AddComponent(std::make_shared<ComLockable>());

  auto forms = std::make_shared<ComForms>();
  forms->formNames = row->FormNames;
  entity->AddComponent(forms);

  entity->AddComponent(std::make_shared<ComEliminationProperty>());

  auto data = std::make_shared<ComAdditionalData>();
  data->texts[PieceRules::kColor] = row->Color;
  // Written over the colour set above: a group that has the same key wins, and a later group beats
  // an earlier one, so a key given as 1 and then as 2 ends as 2.
  for (const KeyValueGroup& group : KeyValueGroupParser::Parse(row->AdditionalData))
    for (const auto& [key, value] : group.Values) data->texts[key] = value;
  entity->AddComponent(data);

  entity->AddComponent(std::make_shared<ComCarry>());

  auto audio = std::make_shared<ComAudioEvent>();
  // An empty audio id gives an empty mapping without an error, so the component is there either
  // way.
  audio->mapping = FactorySupport::AudioMapping(row->AudioId, id);
  entity->AddComponent(audio);

  FactorySupport::AddDebug(entity);

  // Runs last because it reaches only nodes that already exist; a fade on the entity then carries
  // over to its body and other children.
  NodeTraversal::TraverseAll(entity, [](engine::Node* node) { node->setCascadeOpacityEnabled(true); });
  return entity;
}
