#pragma once
// Reads property-group texts: groups name(key="value", key2="v2"); in text
// order. Blanks (space, tab, CR, LF) inside names and keys are dropped; values
// are always quoted, a backslash makes the next byte literal; a repeated key
// keeps its last value; text after ")" up to ";" is ignored; a group cut off
// by the end of the text is not returned. A group needs at least one pair: in
// "name()" the ")" starts a key and the group never closes. Never fails.
#include <string>
#include <vector>

#include "data/KeyValueGroup.h"

class KeyValueGroupParser {
 public:
  static std::vector<KeyValueGroup> Parse(const std::string& text);
};
