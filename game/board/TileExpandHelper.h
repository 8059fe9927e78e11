#pragma once
// Neighbour coordinates of a cell. The map bounds are NOT tested: callers
// test them (MapData::IsInside, MapData::GetCell) before indexing, so a
// neighbour at -1 is seen as off the map instead of wrapping around.
#include <vector>

#include "engine/Types.h"

class TileExpandHelper {
 public:
  // Top, Right, Bottom, Left.
  static void Expand4Direction(const engine::Vec2& cell, engine::Vec2 (&out)[4]);
  static void Expand4Direction(const engine::Vec2& cell, std::vector<engine::Vec2>& out);
  // The four above, then TopRight, BottomRight, BottomLeft, TopLeft.
  static void Expand8Direction(const engine::Vec2& cell, engine::Vec2 (&out)[8]);
  static void Expand8Direction(const engine::Vec2& cell, std::vector<engine::Vec2>& out);
};
