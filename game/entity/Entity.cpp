#include "entity/Entity.h"

Entity* Entity::create() { return engine::create<Entity>(); }

bool Entity::init() { return engine::Node::init(); }

Entity::~Entity() = default;

void Entity::AddComponent(const std::shared_ptr<Component>& component) {
  if (!component) return;
  Component& c = *component;
  components_[std::type_index(typeid(c))] = component;
  component->OnAttached(this);
}

void Entity::removeFromParent() { removeFromParentAndCleanup(true); }

void Entity::removeFromParentAndCleanup(bool cleanup) {
  // Keep this alive across the detach: the parent may hold the last
  // reference besides the pool.
  engine::RefPtr<Entity> self(this);
  engine::Node::removeFromParentAndCleanup(cleanup);
  if (cleanup) inUse_ = false;
}
