/*
 * Hands out retained nodes, reusing the first free one before asking the creator. GetNode
 * remembers where its last search ended together with the sum of two counters, for detached nodes
 * and released entities. While that sum is unchanged the next search resumes there; otherwise it
 * starts again at the first node.
 */
#include "entity/NodePool.h"

#include <algorithm>

#include "entity/Entity.h"

NodePool::~NodePool() { Clear(); }

bool NodePool::IsFree(const engine::Node* node) {
  if (node->getParent() != nullptr) return false;
  auto* entity = dynamic_cast<const Entity*>(node);
  return entity == nullptr || !entity->IsInUse();
}

// Nodes that are not entities carry no mark, so for them only the parent decides.
static void MarkInUse(engine::Node* node, bool inUse) {
  if (auto* entity = dynamic_cast<Entity*>(node)) entity->SetInUse(inUse);
}

namespace {
uint64_t FreedVersion() { return engine::Node::detachVersion() + Entity::ReleaseVersion(); }
}  // namespace

engine::Node* NodePool::GetNode() {
  const uint64_t freed = FreedVersion();
  size_t i = freed == freedAt_ ? std::min(busy_, nodes_.size()) : 0;
  for (; i < nodes_.size(); ++i) {
    engine::Node* node = nodes_[i];
    if (IsFree(node)) {
      MarkInUse(node, true);
      busy_ = i + 1;
      freedAt_ = FreedVersion();
      return node;
    }
  }
  engine::Node* made = nullptr;
  creator_(this, &made);  // throws std::bad_function_call without a creator
  if (made == nullptr) return nullptr;
  made->retain();
  nodes_.push_back(made);
  MarkInUse(made, true);
  busy_ = nodes_.size();
  freedAt_ = FreedVersion();
  return made;
}

void NodePool::Release(engine::Node* node) {
  if (node != nullptr) MarkInUse(node, false);
  // This value stands for no known sum, so the next GetNode searches from the start.
  freedAt_ = ~0ull;
}

void NodePool::Clear() {
  freedAt_ = ~0ull;
  // Swapped out first, so whatever a release sets off already finds the pool empty.
  std::vector<engine::Node*> nodes;
  nodes.swap(nodes_);
  for (engine::Node* node : nodes) {
    MarkInUse(node, false);
    node->release();
  }
}
