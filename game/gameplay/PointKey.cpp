/*
 * Builds a cell's text key from its x and y, joined by a comma.
 */
#include "gameplay/PointKey.h"

#include <cstdio>

#include "common/FixedText.h"

std::string PointKey::GetKeyString(const engine::Vec2& point) {
  std::string text;
  text.reserve(24);
  FixedText::Append(text, point.x);
  text += ',';
  FixedText::Append(text, point.y);
  return text;
}
