/*
 * Searches a node tree level by level through a first-in, first-out queue and returns null when no
 * name matches or the root is null.
 */
#include "entity/NodeFind.h"

#include <deque>

#include "engine/Node.h"

engine::Node* NodeFind::FindNodeByNameBfs(engine::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  std::deque<engine::Node*> queue{root};
  while (!queue.empty()) {
    engine::Node* n = queue.front();
    queue.pop_front();
    if (n->getName() == name) return n;
    for (engine::Node* c : n->getChildren()) queue.push_back(c);
  }
  return nullptr;
}
