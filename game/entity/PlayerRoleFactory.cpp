/*
 * Assembles a player role entity from its PlayerRole row. The row, its animation and its attack
 * rows are looked up first, and a missing one ends Create before any entity exists. Components are
 * then created, filled from the row and attached to the entity. From there on missing data is
 * tolerated: without an effect row or a skeleton the role is still built, only with less to show.
 */
#include "entity/PlayerRoleFactory.h"

#include <memory>

#include "data/PieceRules.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "common/InformationBox.h"
#include "data/TableEffect.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleAttack.h"
#include "engine/Skeleton.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCollecting.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComZOrder.h"
#include "entity/Entity.h"
#include "entity/FactorySupport.h"

Entity* PlayerRoleFactory::Create(const std::string& id) {
  const CiPlayerRole* row = TablePlayerRole::GetInstance()->Find(id);
  if (row == nullptr) {
    InformationBox::Show("PlayerRole table has no row. Id: " + id);
    return nullptr;
  }
  const CiAnimation* animation = FactorySupport::FindAnimation(row->AnimationId, id);
  if (animation == nullptr) return nullptr;
  // Every attack row must exist before anything is built.
  auto attack = std::make_shared<ComAttack>();
  // Attack parameters are numbered from 1 in the order of the row's ids: AttackIds[0] is stored
  // under 1 and AttackIds[2] under 3. Reordering the ids in the table therefore changes which
  // number each attack gets.
  for (size_t i = 0; i < row->AttackIds.size(); ++i) {
    const std::string& attackId = row->AttackIds[i];
    const CiPlayerRoleAttack* attackRow = TablePlayerRoleAttack::GetInstance()->Find(attackId);
    if (attackRow == nullptr) {
      InformationBox::Show("角色攻击表找不到项。Id:" + attackId);
      // The partly filled attack component goes away with its shared pointer, so there is nothing
      // to undo here.
      return nullptr;
    }
    // An unknown kind is reported but does not stop the build; the row's parameters are stored all
    // the same.
    if (attackRow->GetKind() == CiPlayerRoleAttack::KindUnknown)
      InformationBox::Show("Unknown attack type '" + attackRow->AttackType + "' read as Melee. Id:" + attackId);
    attack->SetParam(static_cast<int>(i) + 1, ComAttack::Param::FromRow(*attackRow));
  }

  Entity* entity = FactorySupport::MakeEntity(id);
  if (entity == nullptr) return nullptr;

  auto life = std::make_shared<ComLife>();
  entity->AddComponent(life);
  life->SetHp(row->Hp);
  life->SetHpMax(row->HpMax);

  auto rect = std::make_shared<ComBoundingRect>();
  rect->size = engine::Size(row->BoundingBoxSize.width, row->BoundingBoxSize.height);
  rect->centerPosition = engine::Vec2(row->BoundingBoxCenterPosition.x, row->BoundingBoxCenterPosition.y);
  entity->AddComponent(rect);

  // When no row is found, an empty EffectId passes silently and any other is reported. Either way
  // the role gets neither of the two effect components.
  if (const CiEffect* effect = TableEffect::GetInstance()->Find(row->EffectId)) {
    // The z order is the node's own height cut to a whole number, so y 120.7 gives 120, and among
    // siblings a higher effect is drawn over a lower one.
    auto byHeight = [](engine::Node* node) { node->setLocalZOrder(static_cast<int>(node->getPositionY())); };
    auto particles = std::make_shared<ComEffectParticle>();
    particles->effectMap = effect->EffectParticle;
    particles->placement = byHeight;
    entity->AddComponent(particles);
    auto armatures = std::make_shared<ComEffectArmature>();
    armatures->effectMap = effect->EffectAnimation;
    armatures->placement = byHeight;
    entity->AddComponent(armatures);
  } else if (!row->EffectId.empty()) {
    InformationBox::Show("Effect table has no row. Id: " + row->EffectId + " (" + id + ")");
  }

  // This component is attached below even when no skeleton could be made, so code that finds it
  // cannot take a skeleton for granted.
  auto skeletonCom = std::make_shared<ComSkeletonAnimation>();
  if (engine::SkeletonAnimation* skeleton = FactorySupport::MakeSkeleton(*animation, id)) {
    skeleton->setScale(1.f);
    skeletonCom->SetSkeletonAnimation(skeleton);
    skeletonCom->SetMapping(animation->AnimationNameMapping);
    skeletonCom->Play("Idle", true);
    skeletonCom->SetSkinsMapping(animation->SpineSkins);
    auto run = animation->AnimationNameMapping.find("Run");
    auto idle = animation->AnimationNameMapping.find("Idle");
    // The mix needs the animation names the mapping leads to, not the keys "Run" and "Idle"
    // themselves. A key the mapping lacks is passed on as an empty name. The last argument is the
    // blend time.
    skeleton->setMix(run == animation->AnimationNameMapping.end() ? std::string() : run->second,
                     idle == animation->AnimationNameMapping.end() ? std::string() : idle->second, 0.2f);
  }
  entity->AddComponent(skeletonCom);

  auto collecting = std::make_shared<ComCollecting>();
  collecting->entityIds.insert(row->EliminationEntityIds.begin(), row->EliminationEntityIds.end());
  collecting->collectEffectPosition = engine::Vec2(row->CollectEffectPosition.x, row->CollectEffectPosition.y);
  collecting->collectFinishDelay = row->CollectFinishDelay;
  entity->AddComponent(collecting);

  // Filled before the entity existed, and attached only now.
  entity->AddComponent(attack);
  entity->AddComponent(std::make_shared<ComZOrder>());

  auto data = std::make_shared<ComAdditionalData>();
  data->texts[PieceRules::kColor] = row->Color;
  data->texts["NameId"] = row->Name;
  data->numbers["GrowthLoc"] = row->GrowthLoc;
  entity->AddComponent(data);

  auto skillable = std::make_shared<ComSkillable>();
  skillable->launchPoint = engine::Vec2(row->SkillLaunchPoint.x, row->SkillLaunchPoint.y);
  skillable->launchDelay = row->SkillLaunchDelay;
  entity->AddComponent(skillable);

  auto prompt = std::make_shared<ComSkillPrompt>();
  entity->AddComponent(prompt);
  prompt->GetRootNode()->setPosition(row->SkillPromptPosition.x, row->SkillPromptPosition.y);
  // The prompt starts hidden and stays so until other code shows it.
  prompt->GetRootNode()->setVisible(false);

  entity->AddComponent(std::make_shared<ComGrade>());

  auto audio = std::make_shared<ComAudioEvent>();
  audio->mapping = FactorySupport::AudioMapping(row->AudioId, id);
  entity->AddComponent(audio);

  FactorySupport::AddDebug(entity);
  return entity;
}
