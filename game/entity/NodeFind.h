#pragma once
#include <string>

namespace engine {
class Node;
}

class NodeFind {
 public:
  // Breadth-first from the root itself: the shallowest match, the first in
  // child order among equally deep ones.
  static engine::Node* FindNodeByNameBfs(engine::Node* root, const std::string& name);
};
