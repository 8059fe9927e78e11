/*
 * Starts one-shot effects under a given parent and skips those whose data is missing. Armatures
 * are created for each launch and take themselves off the parent when their clip ends. Particle
 * systems and layout timelines come from pools shared by the whole process. For particles, having
 * no parent is the only mark of being free, so the removal on finish is what returns a system to
 * its pool.
 */
#include "entity/EffectHelper.h"

#include <unordered_map>
#include <utility>

#include "data/TableParticle.h"
#include "entity/AnimationPlayers.h"
#include "engine/ParticleSystem.h"
#include "engine/Timeline.h"
#include "entity/NodePool2.h"
#include "entity/NodeTimeline.h"

namespace {
struct ParticlePool {
  std::vector<engine::RefPtr<engine::ParticleSystem>> systems;
};

// Allocated once and never deleted, so no engine object is destroyed by static destruction at
// exit; ClearPools empties it instead. The timeline pool below works the same way.
std::unordered_map<std::string, ParticlePool>& ParticlePools() {
  static auto* pools = new std::unordered_map<std::string, ParticlePool>();
  return *pools;
}

NodePool2& TimelinePool() {
  static auto* pool = new NodePool2();
  return *pool;
}

engine::ParticleSystem* MakeParticle(const std::string& id) {
  const CiParticle* row = TableParticle::GetInstance()->Find(id);
  // An empty description (its file is not made yet; the load reported it)
  // has nothing to emit and would never finish, so it launches nothing.
  if (row == nullptr || row->ValueMap.empty()) return nullptr;
  engine::ValueMap map;
  for (auto& [key, text] : row->ValueMap) map[key] = engine::Value(text);
  return engine::ParticleSystem::createWithValueMap(map);
}
}  // namespace

void EffectHelper::LaunchArmatures(const std::vector<std::pair<std::string, std::string>>& effects,
                                   const engine::Vec2& position, engine::Node* parent, const Placement& placement) {
  if (parent == nullptr) return;
  for (const auto& [armatureName, movement] : effects) {
    engine::Armature* armature = engine::Armature::create(armatureName);
    if (armature == nullptr || armature->getAnimation() == nullptr) continue;
    engine::ArmatureAnimation* animation = armature->getAnimation();
    const engine::MovementData* data = std::as_const(*animation).getAnimationData()->getMovement(movement);
    // Checked before the armature gets a parent, so an unknown movement leaves nothing on the
    // stage.
    if (data == nullptr) continue;
    parent->addChild(armature);
    armature->setPosition(position);
    // Once, on this player: an effect authored as looping still plays a
    // single cycle, and the shared armature data keeps its own flag.
    animation->play(movement, data->durationTo, 0);
    // A copy, because movement refers into the caller's list, which may be gone when the event
    // fires.
    std::string bound = movement;
    animation->setMovementEventCallFunc(
        [bound](engine::Armature* a, engine::MovementEventType type, const std::string& id) {
          if (id != bound) return;
          if (type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE) {
            a->removeFromParentAndCleanup(false);
          }
        });
    // Called after the default position is set, so the placement can override it.
    if (placement) placement(armature);
  }
}

void EffectHelper::LaunchParticles(const std::vector<std::string>& particleIds, const engine::Vec2& position,
                                   engine::Node* parent, const Placement& placement) {
  if (parent == nullptr) return;
  for (const std::string& id : particleIds) {
    // Creates an empty pool for a new id. If no system can be made, the pool stays empty and the
    // next launch tries again.
    ParticlePool& pool = ParticlePools()[id];
    engine::ParticleSystem* system = nullptr;
    // Takes the first system without a parent. With 16 kept and all of them still playing, a 17th
    // is made below, 16 < 16 fails, and only its parent keeps it alive.
    for (auto& s : pool.systems) {
      if (s->getParent() == nullptr) {
        system = s.get();
        break;
      }
    }
    if (system == nullptr) {
      system = MakeParticle(id);
      if (system == nullptr) continue;
      // Past the cap the system is not kept: it dies once it has finished.
      if (pool.systems.size() < kMaxParticlesPerId) pool.systems.emplace_back(system);
    }
    system->resetSystem();
    parent->addChild(system);
    // Without this a finished system would keep its parent, and the search above would never find
    // it free.
    system->setAutoRemoveOnFinish(true);
    system->setPosition(position);
    if (placement) placement(system);
  }
}

void EffectHelper::LaunchTimeline(const std::string& layoutPath, const std::string& animation,
                                  const engine::Vec2& position, engine::Node* parent,
                                  const std::function<void(NodeTimeline*)>& callback) {
  if (parent == nullptr) return;
  NodePool2& pool = TimelinePool();
  pool.SetCreator([](const std::string& path) { return NodeTimeline::create(path); });
  NodeTimeline* node = pool.GetNode(layoutPath);
  if (node == nullptr) return;
  // A node without a timeline is still placed and handed to the callback.
  if (node->GetTimeline() != nullptr) node->GetTimeline()->play(animation, false);
  node->setPosition(position);
  parent->addChild(node);
  if (callback) callback(node);
}

size_t EffectHelper::GetParticlePoolSize(const std::string& particleId) {
  // Uses find, since operator[] would add an empty pool for each id asked about.
  auto it = ParticlePools().find(particleId);
  return it == ParticlePools().end() ? 0 : it->second.systems.size();
}

size_t EffectHelper::GetTimelinePoolSize(const std::string& layoutPath) { return TimelinePool().GetSize(layoutPath); }

// Systems still on the stage survive this through their parent's reference, but are no longer
// reused.
void EffectHelper::ClearPools() {
  ParticlePools().clear();
  TimelinePool().Clear();
}
