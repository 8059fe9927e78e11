#include "entity/Entity.h"

#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"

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
  }
  component->OnAttached(this);
}

void Entity::cleanup() {
  engine::Node::cleanup();
  inUse_ = false;
  // A piece back in its pool must not hold the level's containers (or
  // itself) alive; the next use points its effects again.
  if (auto* c = FindComponent<ComEffectArmature>()) c->SetTargetNode(nullptr);
  if (auto* c = FindComponent<ComEffectParticle>()) c->SetTargetNode(nullptr);
}
