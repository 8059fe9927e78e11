#pragma once
// Borders stand on cell edges in MapData's border grid. IsBlocked tells
// whether they forbid a step between two neighbouring cells, diagonals
// included (a diagonal squeezes through the corner shared by four cells).
#include "board/Direction.h"
#include "engine/Types.h"

class Entity;

class BorderHelper {
 public:
  // The slot of one edge of a cell (the cell's own slot for None and the
  // diagonals). The cell must lie on the grid.
  static Entity*& GetBorderCell(const engine::Vec2& cell, Direction direction);
  // Null when the cell or the edge lies off the grid.
  static Entity** FindBorderCell(const engine::Vec2& cell, Direction direction);
  static Direction GetDirection(const engine::Vec2& from, const engine::Vec2& to);
  static bool IsBlocked(const engine::Vec2& from, const engine::Vec2& to);

 private:
  static bool HasBorder(const engine::Vec2& cell, Direction direction);
};
