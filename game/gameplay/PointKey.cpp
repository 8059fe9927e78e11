#include "gameplay/PointKey.h"

#include <cstdio>

std::string PointKey::GetKeyString(const engine::Vec2& point) {
  char text[96];
  std::snprintf(text, sizeof text, "%f,%f", static_cast<double>(point.x), static_cast<double>(point.y));
  return text;
}
