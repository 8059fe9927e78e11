#pragma once
// The property groups of a map's "Info" texts, parsed once per text: the
// same few texts stand on many cells and objects, and every build of a
// level reads them again. Parsing depends on the text alone. Used by the
// level build, on the main thread.
#include <string>
#include <vector>

#include "data/KeyValueGroup.h"

class InfoGroups {
 public:
  static const std::vector<KeyValueGroup>& Parse(const std::string& text);
};
