/*
 * Finds the slot of one cell edge in MapData's live border grid and answers from it whether a
 * border stands there and whether a step between two neighbouring cells is blocked. The lookups go
 * through FindBorderCell, which gives null off the grid, so a missing edge counts as open. Nothing
 * is cached: each question reads the grid as it is at that moment.
 */
#include "board/BorderHelper.h"

#include "entity/MapData.h"

namespace {
// A cell sits on the odd slot (2x+1, 2y+1) and its edges one step away, so neighbours share them:
// the right edge of (3, 1) and the left edge of (4, 1) are both column 8, row 3.
bool EdgeSlot(const engine::Vec2& cell, Direction direction, long& column, long& row) {
  column = 2 * static_cast<long>(cell.x) + 1;
  row = 2 * static_cast<long>(cell.y) + 1;
  switch (direction) {
    case Direction::Left: --column; break;
    case Direction::Right: ++column; break;
    case Direction::Top: --row; break;
    case Direction::Bottom: ++row; break;
    default: break;
  }
  MapData* data = MapData::GetInstance();
  return row >= 0 && column >= 0 && row < static_cast<long>(data->borders.size()) &&
         column < static_cast<long>(data->borders[row].size());
}
}  // namespace

Entity** BorderHelper::FindBorderCell(const engine::Vec2& cell, Direction direction) {
  // Must come before the casts: they cut towards zero, so -0.5 would pass as cell 0.
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  if (!MapData::GetInstance()->IsInside(static_cast<int>(cell.x), static_cast<int>(cell.y))) return nullptr;
  long column = 0, row = 0;
  if (!EdgeSlot(cell, direction, column, row)) return nullptr;
  return &MapData::GetInstance()->borders[row][column];
}

Entity*& BorderHelper::GetBorderCell(const engine::Vec2& cell, Direction direction) {
  Entity** slot = FindBorderCell(cell, direction);
  if (slot == nullptr) {
    // Off the grid: hand out a scratch slot so a stray caller cannot write
    // outside the grid; it is emptied on every such call.
    static Entity* scratch = nullptr;
    scratch = nullptr;
    return scratch;
  }
  return *slot;
}

bool BorderHelper::HasBorder(const engine::Vec2& cell, Direction direction) {
  Entity** slot = FindBorderCell(cell, direction);
  return slot != nullptr && *slot != nullptr;
}

Direction BorderHelper::GetDirection(const engine::Vec2& from, const engine::Vec2& to) {
  // Diagonals go first, or the single-axis tests below would claim them. Only the signs count, not
  // the distance, and y grows downwards.
  if (to.x < from.x && to.y < from.y) return Direction::TopLeft;
  if (to.x < from.x && to.y > from.y) return Direction::BottomLeft;
  if (to.x > from.x && to.y < from.y) return Direction::TopRight;
  if (to.x > from.x && to.y > from.y) return Direction::BottomRight;
  if (to.x < from.x) return Direction::Left;
  if (to.x > from.x) return Direction::Right;
  if (to.y < from.y) return Direction::Top;
  if (to.y > from.y) return Direction::Bottom;
  return Direction::None;
}

bool BorderHelper::IsBlocked(const engine::Vec2& from, const engine::Vec2& to) {
  Direction d = GetDirection(from, to);
  switch (d) {
    case Direction::None: return false;
    case Direction::Left:
    case Direction::Right:
    case Direction::Top:
    case Direction::Bottom: return HasBorder(from, d);
    default: break;
  }
  // Diagonal: H beside `from` horizontally, V beside it vertically.
  bool left = d == Direction::TopLeft || d == Direction::BottomLeft;
  bool top = d == Direction::TopLeft || d == Direction::TopRight;
  Direction side = left ? Direction::Left : Direction::Right;
  Direction vert = top ? Direction::Top : Direction::Bottom;
  engine::Vec2 h(from.x + (left ? -1.f : 1.f), from.y);
  engine::Vec2 v(from.x, from.y + (top ? -1.f : 1.f));
  // One border alone does not stop a diagonal; it takes a pair. From (2, 2) to (3, 1), v is (2, 1)
  // and h is (3, 2): the right edge of v and the top edge of h are the left and bottom edges of
  // the target.
  auto both = [](bool a, bool b) { return a && b; };
  // An L closing from's corner; an L closing to's corner; the two edges
  // through the corner vertically; the two through it horizontally.
  return both(HasBorder(from, side), HasBorder(from, vert)) || both(HasBorder(v, side), HasBorder(h, vert)) ||
         both(HasBorder(from, side), HasBorder(v, side)) || both(HasBorder(from, vert), HasBorder(h, vert));
}
