#include "entity/NodePool.h"

#include "entity/Entity.h"

NodePool::~NodePool() { Clear(); }

bool NodePool::IsFree(const engine::Node* node) {
  if (node->getParent() != nullptr) return false;
  auto* entity = dynamic_cast<const Entity*>(node);
  return entity == nullptr || !entity->IsInUse();
}

static void MarkInUse(engine::Node* node, bool inUse) {
  if (auto* entity = dynamic_cast<Entity*>(node)) entity->SetInUse(inUse);
}

engine::Node* NodePool::GetNode() {
  for (engine::Node* node : nodes_) {
    if (IsFree(node)) {
      MarkInUse(node, true);
      return node;
    }
  }
  engine::Node* made = nullptr;
  creator_(this, &made);  // throws std::bad_function_call without a creator
  if (made == nullptr) return nullptr;
  made->retain();
  nodes_.push_back(made);
  MarkInUse(made, true);
  return made;
}

void NodePool::Release(engine::Node* node) {
  if (node != nullptr) MarkInUse(node, false);
}

void NodePool::Clear() {
  std::vector<engine::Node*> nodes;
  nodes.swap(nodes_);
  for (engine::Node* node : nodes) {
    MarkInUse(node, false);
    node->release();
  }
}
