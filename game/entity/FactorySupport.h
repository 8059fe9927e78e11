#pragma once
// Steps the entity factories share.
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Armature;
class SkeletonAnimation;
}  // namespace engine
class Entity;
#include "data/CiAnimation.h"

class FactorySupport {
 public:
  // A new entity with its config id; null when it cannot be made.
  static Entity* MakeEntity(const std::string& id);
  // The Animation row, or null with a data error naming who asked.
  static const CiAnimation* FindAnimation(const std::string& animationId, const std::string& owner);
  // Null with a data error when no armature of that name is registered.
  static engine::Armature* MakeArmature(const std::string& armatureName, const std::string& owner);
  // From the row's two lines (skeleton data, atlas); null with a data error.
  static engine::SkeletonAnimation* MakeSkeleton(const CiAnimation& animation, const std::string& owner);
  // The AudioEvent row's mapping; empty for an empty id, an unknown one
  // reports a data error.
  static std::unordered_map<std::string, std::string> AudioMapping(const std::string& audioId,
                                                                   const std::string& owner);
  // ComDebug, added and shown only while "ShowDebugInfo" is on, so that no
  // draw node is built otherwise.
  static void AddDebug(Entity* entity);
  static bool ShowDebugInfo();
};
