#pragma once
// The cell shapes (TileForm names) of the area the entity acts on.
#include <string>
#include <vector>

#include "entity/Entity.h"

class ComForms : public Component {
 public:
  std::vector<std::string> formNames;
};
