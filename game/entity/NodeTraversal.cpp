/*
 * Walks a node tree depth first without recursion; TraverseAll wraps its callback so that the walk
 * is not cut short.
 */
#include "entity/NodeTraversal.h"

#include <vector>

#include "engine/Node.h"

void NodeTraversal::Traverse(engine::Node* root, const std::function<bool(engine::Node*)>& fn) {
  if (root == nullptr) return;
  std::vector<engine::Node*> stack{root};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    // Pushed before fn runs, so children that fn adds to n are not visited.
    for (engine::Node* c : n->getChildren()) stack.push_back(c);
    if (!fn(n)) return;
  }
}

void NodeTraversal::TraverseAll(engine::Node* root, const std::function<void(engine::Node*)>& fn) {
  Traverse(root, [&](engine::Node* n) {
    fn(n);
    return true;
  });
}
