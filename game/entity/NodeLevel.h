#pragma once
#include <vector>

namespace engine {
class Node;
}

class NodeLevel {
 public:
  // levels[0] = {root}; levels[k + 1] = the children of levels[k], in order.
  static void GetLevel(engine::Node* root, std::vector<std::vector<engine::Node*>>& levels);
};
