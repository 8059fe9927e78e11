#pragma once
// Borders stand on cell edges in the board's border grid. IsBlocked tells
// whether they forbid a step between two neighbouring cells, diagonals
// included (a diagonal squeezes through the corner shared by four cells).
// The rule reads the board it is given: a board value, or the live grid
// for the controllers that place and remove borders.
#include "board/Direction.h"
#include "engine/Types.h"

class BoardModel;
class Entity;
class MapData;

class BorderHelper {
 public:
  static Direction GetDirection(const engine::Vec2& from, const engine::Vec2& to);
  static bool IsBlocked(const BoardModel& board, const engine::Vec2& from, const engine::Vec2& to);
  static bool IsBlocked(const MapData& map, const engine::Vec2& from, const engine::Vec2& to);
  // Whether a border stands on that edge of the cell (off the grid: no).
  static bool HasBorder(const BoardModel& board, const engine::Vec2& cell, Direction direction);
  // The border piece on that edge of the cell, -1 for none or off the grid.
  static int BorderAt(const BoardModel& board, const engine::Vec2& cell, Direction direction);
  // The slot (row, column) of one edge of a cell in the border grid (the
  // cell's own slot for None and the diagonals).
  static void EdgeSlot(const engine::Vec2& cell, Direction direction, long& row, long& column);

  // The live grid's slot of one edge of a cell. The cell must lie on the
  // grid; off it a scratch slot is handed out.
  static Entity*& GetBorderCell(MapData& map, const engine::Vec2& cell, Direction direction);
  // Null when the cell or the edge lies off the grid.
  static Entity** FindBorderCell(MapData& map, const engine::Vec2& cell, Direction direction);
};
