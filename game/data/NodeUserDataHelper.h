#pragma once
// Reads the property group a layout designer wrote into a node's custom
// property (its user data string).
#include <string>

#include "data/KeyValueGroup.h"

class NodeUserDataHelper {
 public:
  // The first complete group of the text, or an empty group (no name, no
  // values) when the text is empty or holds none.
  static KeyValueGroup GetKvg(const std::string& userData);
};
