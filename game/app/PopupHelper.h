#pragma once
// The pop animations of windows: the panel grows in with a small overshoot
// while the mask fades in, and the reverse on the way out. A new pop stops the
// one still running on the same nodes, whether mask and panel are one node or
// two.
#include <functional>

namespace engine {
class Node;
}

class PopupHelper {
 public:
  // Tags of the running pop actions: one per role, on its node.
  static constexpr int kPanelTag = 9000;
  static constexpr int kMaskTag = 9001;

  static void Popup(engine::Node* mask, engine::Node* panel);
  // The callback runs once when the panel has shrunk (after the mask's fade
  // without a panel; at once with neither).
  static void Popdown(engine::Node* mask, engine::Node* panel, std::function<void()> callback);
};
