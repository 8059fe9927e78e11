#pragma once
// The chain of node names from the topmost ancestor down to a node, joined
// with "/": Root/Panel/Icon. Shared-layout sprites are found by it.
#include <string>

namespace engine {
class Node;
}

class NodePath {
 public:
  static std::string GetPath(const engine::Node* node);
};
