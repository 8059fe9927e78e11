#pragma once
// Tree helpers for loaded layouts.
#include <string>

#include "engine/Node.h"

namespace engine::ui {

class Helper {
 public:
  // Breadth-first: the shallowest node of that name (root included).
  static Node* seekNodeByName(Node* root, const std::string& name);
  static Node* seekWidgetByName(Node* root, const std::string& name) { return seekNodeByName(root, name); }
  static Node* seekNodeByTag(Node* root, int tag);
  // Applies the widgets' layout parameters, top-down. The root is sized to
  // `area` when it has a layout parameter; its children use their parent's
  // size.
  static void doLayout(Node* root, const Size& area);
  // doLayout with the director's visible size.
  static void doLayout(Node* root);
};

}  // namespace engine::ui
