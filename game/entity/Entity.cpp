#include "entity/Entity.h"

Entity* Entity::create() { return engine::create<Entity>(); }

bool Entity::init() { return engine::Node::init(); }

Entity::~Entity() = default;

void Entity::AddComponent(const std::shared_ptr<Component>& component) {
  if (!component) return;
  Component& c = *component;
  components_[KeyOf(typeid(c))] = component;
  component->OnAttached(this);
}

void Entity::cleanup() {
  engine::Node::cleanup();
  inUse_ = false;
}
