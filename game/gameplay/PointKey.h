#pragma once
// A text key for a cell: "3.000000,14.000000".
#include <string>

#include "engine/Types.h"

class PointKey {
 public:
  static std::string GetKeyString(const engine::Vec2& point);
};
