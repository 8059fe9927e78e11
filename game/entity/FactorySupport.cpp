/*
 * Gives the entity factories their shared lookups and body building, with one way of failing: a
 * message that names the bad id or file and the owner that asked, then null or an empty mapping.
 * The caller decides whether to go on without the part.
 */
#include "entity/FactorySupport.h"

#include <memory>

#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableAnimation.h"
#include "data/TableAudioEvent.h"
#include "engine/Armature.h"
#include "engine/Skeleton.h"
#include "entity/ComDebug.h"
#include "entity/Entity.h"

Entity* FactorySupport::MakeEntity(const std::string& id) {
  Entity* entity = Entity::create();
  if (entity != nullptr) entity->SetConfigId(id);
  return entity;
}

const CiAnimation* FactorySupport::FindAnimation(const std::string& animationId, const std::string& owner) {
  const CiAnimation* row = TableAnimation::GetInstance()->Find(animationId);
  if (row == nullptr) InformationBox::Show("Animation表找不到ID：" + animationId + " (" + owner + ")");
  return row;
}

engine::Armature* FactorySupport::MakeArmature(const std::string& armatureName, const std::string& owner) {
  engine::Armature* armature = engine::Armature::create(armatureName);
  if (armature == nullptr) InformationBox::Show("Armature not found: " + armatureName + " (" + owner + ")");
  return armature;
}

engine::SkeletonAnimation* FactorySupport::MakeSkeleton(const CiAnimation& animation, const std::string& owner) {
  // Entry 0 is the skeleton file and entry 1 the atlas: a single entry is reported and gives null,
  // while a third would be ignored.
  if (animation.SkeletonData.size() < 2) {
    InformationBox::Show("Animation row needs a skeleton file and an atlas: " + animation.Id + " (" + owner + ")");
    return nullptr;
  }
  engine::SkeletonAnimation* skeleton =
      engine::SkeletonAnimation::createWithJsonFile(animation.SkeletonData[0], animation.SkeletonData[1], 1.f);
  if (skeleton == nullptr)
    InformationBox::Show("Skeleton cannot be loaded: " + animation.SkeletonData[0] + " (" + owner + ")");
  return skeleton;
}

std::unordered_map<std::string, std::string> FactorySupport::AudioMapping(const std::string& audioId,
                                                                          const std::string& owner) {
  // An empty id means that no sounds were asked for, so it is no error; only an id that is given
  // but unknown is reported.
  if (audioId.empty()) return {};
  const CiAudioEvent* row = TableAudioEvent::GetInstance()->Find(audioId);
  if (row == nullptr) {
    InformationBox::Show("AudioEvent table has no row. Id: " + audioId + " (" + owner + ")");
    return {};
  }
  return row->Mapping;
}

bool FactorySupport::ShowDebugInfo() { return Singleton<CfgGeneral>::GetInstance()->ShowDebugInfo; }

void FactorySupport::AddDebug(Entity* entity) {
  // The flag is read at each call, so a change shows only on entities built afterwards.
  if (!ShowDebugInfo()) return;
  auto debug = std::make_shared<ComDebug>();
  entity->AddComponent(debug);
  debug->Show();
}
