#pragma once
// The loading tips on a scene-change cover: one of the texts "tips_1" to
// "tips_5", picked at random, in the cover's label "txtTips".
#include <string>

namespace engine {
class Node;
}

class CtrlTips {
 public:
  // Nothing when the node has no "txtTips".
  static void Show(engine::Node* node);
  // The text key a draw r (non-negative) picks.
  static std::string KeyFor(long r);
};
