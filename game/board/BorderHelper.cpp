#include "board/BorderHelper.h"

#include "board/BoardModel.h"
#include "entity/MapData.h"

void BorderHelper::EdgeSlot(const engine::Vec2& cell, Direction direction, long& row, long& column) {
  column = 2 * static_cast<long>(cell.x) + 1;
  row = 2 * static_cast<long>(cell.y) + 1;
  switch (direction) {
    case Direction::Left: --column; break;
    case Direction::Right: ++column; break;
    case Direction::Top: --row; break;
    case Direction::Bottom: ++row; break;
    default: break;
  }
}

namespace {
// The diagonal and straight cases over any board that tells whether a
// cell's edge holds a border.
template <class HasBorder>
bool Blocked(const engine::Vec2& from, const engine::Vec2& to, HasBorder has) {
  Direction d = BorderHelper::GetDirection(from, to);
  switch (d) {
    case Direction::None: return false;
    case Direction::Left:
    case Direction::Right:
    case Direction::Top:
    case Direction::Bottom: return has(from, d);
    default: break;
  }
  // Diagonal: H beside `from` horizontally, V beside it vertically.
  bool left = d == Direction::TopLeft || d == Direction::BottomLeft;
  bool top = d == Direction::TopLeft || d == Direction::TopRight;
  Direction side = left ? Direction::Left : Direction::Right;
  Direction vert = top ? Direction::Top : Direction::Bottom;
  engine::Vec2 h(from.x + (left ? -1.f : 1.f), from.y);
  engine::Vec2 v(from.x, from.y + (top ? -1.f : 1.f));
  // An L closing from's corner; an L closing to's corner; the two edges
  // through the corner vertically; the two through it horizontally.
  return (has(from, side) && has(from, vert)) || (has(v, side) && has(h, vert)) || (has(from, side) && has(v, side)) ||
         (has(from, vert) && has(h, vert));
}

bool OnGrid(const engine::Vec2& cell, int width, int height) {
  return cell.x >= 0.f && cell.y >= 0.f && static_cast<int>(cell.x) < width && static_cast<int>(cell.y) < height;
}
}  // namespace

int BorderHelper::BorderAt(const BoardModel& board, const engine::Vec2& cell, Direction direction) {
  if (!board.IsInside(cell)) return -1;
  long row = 0, column = 0;
  EdgeSlot(cell, direction, row, column);
  return board.BorderAt(row, column);
}

bool BorderHelper::HasBorder(const BoardModel& board, const engine::Vec2& cell, Direction direction) {
  return BorderAt(board, cell, direction) >= 0;
}

bool BorderHelper::IsBlocked(const BoardModel& board, const engine::Vec2& from, const engine::Vec2& to) {
  if (!board.HasAnyBorder()) return false;
  return Blocked(from, to, [&board](const engine::Vec2& c, Direction d) { return HasBorder(board, c, d); });
}

Entity** BorderHelper::FindBorderCell(MapData& map, const engine::Vec2& cell, Direction direction) {
  if (!OnGrid(cell, map.GetWidth(), map.GetHeight())) return nullptr;
  long row = 0, column = 0;
  EdgeSlot(cell, direction, row, column);
  if (row < 0 || column < 0 || row >= static_cast<long>(map.borders.size()) ||
      column >= static_cast<long>(map.borders[static_cast<size_t>(row)].size()))
    return nullptr;
  return &map.borders[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

Entity*& BorderHelper::GetBorderCell(MapData& map, const engine::Vec2& cell, Direction direction) {
  Entity** slot = FindBorderCell(map, cell, direction);
  if (slot == nullptr) {
    // Off the grid: hand out a scratch slot so a stray caller cannot write
    // outside the grid; it is emptied on every such call.
    static Entity* scratch = nullptr;
    scratch = nullptr;
    return scratch;
  }
  return *slot;
}

bool BorderHelper::IsBlocked(const MapData& map, const engine::Vec2& from, const engine::Vec2& to) {
  return Blocked(from, to, [&map](const engine::Vec2& c, Direction d) {
    if (!OnGrid(c, map.GetWidth(), map.GetHeight())) return false;
    long row = 0, column = 0;
    EdgeSlot(c, d, row, column);
    if (row < 0 || column < 0 || row >= static_cast<long>(map.borders.size())) return false;
    const auto& slots = map.borders[static_cast<size_t>(row)];
    return column < static_cast<long>(slots.size()) && slots[static_cast<size_t>(column)] != nullptr;
  });
}

Direction BorderHelper::GetDirection(const engine::Vec2& from, const engine::Vec2& to) {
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
