#pragma once
// Reads the property group a layout designer wrote into a node's custom
// property (its user data string).
#include <concepts>
#include <string>

#include "data/KeyValueGroup.h"

class NodeUserDataHelper {
 public:
  // The first complete group of the text, or an empty group (no name, no
  // values) when the text is empty or holds none.
  static KeyValueGroup GetKvg(const std::string& userData);
  // The same for a scene node (anything with getUserData()); a null node
  // gives an empty group. A template so that only its callers need the
  // engine's node type.
  template <class NodeT>
    requires requires(const NodeT* n) {
      { n->getUserData() } -> std::convertible_to<const std::string&>;
    }
  static KeyValueGroup GetKvg(const NodeT* node) {
    return node ? GetKvg(node->getUserData()) : KeyValueGroup{};
  }
};
