/*
 * Splits a node tree into levels, building each from the children of the one before; a null root
 * leaves the result empty.
 */
#include "entity/NodeLevel.h"

#include "engine/Node.h"

void NodeLevel::GetLevel(engine::Node* root, std::vector<std::vector<engine::Node*>>& levels) {
  levels.clear();
  if (root == nullptr) return;
  levels.push_back({root});
  while (true) {
    std::vector<engine::Node*> next;
    for (engine::Node* n : levels.back()) {
      for (engine::Node* c : n->getChildren()) next.push_back(c);
    }
    if (next.empty()) break;
    levels.push_back(std::move(next));
  }
}
