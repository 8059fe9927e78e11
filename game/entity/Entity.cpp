#include "entity/Entity.h"

#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

Entity* Entity::create() { return engine::create<Entity>(); }

bool Entity::init() { return engine::Node::init(); }

Entity::~Entity() = default;

void Entity::AddComponent(const std::shared_ptr<Component>& component) {
  if (!component) return;
  Component& c = *component;
  const ComponentKey key = KeyOf(typeid(c));
  if (const Slot* slot = Find(key)) {
    const_cast<Slot*>(slot)->component = component;
  } else {
    components_.push_back(Slot{key, component});
    held_ |= key.bit;
  }
  component->OnAttached(this);
}

namespace {
std::atomic<uint64_t> g_releaseVersion{0};
}

Entity::ComponentKey Entity::KeyOf(const std::type_info& type) {
  // Types by name, so the same type seen from two libraries gets one bit.
  static std::mutex guard;
  static std::unordered_map<std::string, uint64_t> bits;
  std::lock_guard<std::mutex> lock(guard);
  auto [it, added] = bits.try_emplace(type.name(), 0);
  if (added && bits.size() <= 64) it->second = uint64_t{1} << (bits.size() - 1);
  return ComponentKey{&type, type.hash_code(), it->second};
}

int Entity::NumberConfigId() const {
  // Ids are the tables' few dozen; the table only grows.
  static std::mutex guard;
  static std::unordered_map<std::string, int> keys;
  std::lock_guard<std::mutex> lock(guard);
  configKey_ = keys.emplace(configId_, static_cast<int>(keys.size())).first->second;
  return configKey_;
}

uint64_t Entity::ReleaseVersion() { return g_releaseVersion.load(std::memory_order_relaxed); }

void Entity::SetInUse(bool inUse) {
  if (inUse_ && !inUse) g_releaseVersion.fetch_add(1, std::memory_order_relaxed);
  inUse_ = inUse;
}

void Entity::cleanup() {
  engine::Node::cleanup();
  SetInUse(false);
  // A piece back in its pool must not hold the level's containers (or
  // itself) alive; the next use points its effects again.
  if (auto* c = FindComponent<ComEffectArmature>()) c->SetTargetNode(nullptr);
  if (auto* c = FindComponent<ComEffectParticle>()) c->SetTargetNode(nullptr);
}
