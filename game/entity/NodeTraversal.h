#pragma once
// Depth-first walks with an explicit stack: a node's children are pushed in
// child order (so visited last child first) before the node is handed on.
#include <functional>

namespace engine {
class Node;
}

class NodeTraversal {
 public:
  // Returning false ends the whole walk.
  static void Traverse(engine::Node* root, const std::function<bool(engine::Node*)>& fn);
  static void TraverseAll(engine::Node* root, const std::function<void(engine::Node*)>& fn);
};
