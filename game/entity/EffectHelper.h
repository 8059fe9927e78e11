#pragma once
// One-shot effects: armatures (made per launch, gone when their clip
// completes), particle systems and layout timelines (pooled, capped, reused
// once they have left their parent).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine
class NodePool2;
class NodeTimeline;

class EffectHelper {
 public:
  using Placement = std::function<void(engine::Node*)>;
  static constexpr size_t kMaxParticlesPerId = 16;

  static void LaunchArmatures(const std::vector<std::pair<std::string, std::string>>& effects,
                              const engine::Vec2& position, engine::Node* parent, const Placement& placement);
  static void LaunchParticles(const std::vector<std::string>& particleIds, const engine::Vec2& position,
                              engine::Node* parent, const Placement& placement);
  static void LaunchTimeline(const std::string& layoutPath, const std::string& animation,
                             const engine::Vec2& position, engine::Node* parent,
                             const std::function<void(NodeTimeline*)>& callback);

  static size_t GetParticlePoolSize(const std::string& particleId);
  static size_t GetTimelinePoolSize(const std::string& layoutPath);
  // Drops the pools (the live-object count returns to its baseline).
  static void ClearPools();
};
