/*
 * Plays a connection on a board value: the explosion's cells are worked out first, then the
 * connected pieces leave, their neighbours and borders take impacts, the explosion's damage lands,
 * and the board settles. The order matters, since later stages read the occupants and borders that
 * earlier ones left. Pieces are handled by index into the board; leaving a cell changes the
 * occupant there, not the index. Explosion and fall are computed on separate grids built from the
 * board.
 */
#include "gameplay/BoardPlay.h"

#include <algorithm>
#include <set>
#include <utility>

#include "board/BoardModel.h"
#include "board/BorderHelper.h"
#include "board/ExplosionScope.h"
#include "board/TileExpandHelper.h"
#include "gameplay/FallGrid.h"

namespace {
// The piece leaves its cell; a box gives back what it holds there.
void Leave(BoardModel& board, int x, int y, BoardPlayResult& play) {
  const int piece = board.OccupantAt(x, y);
  if (piece < 0) return;
  ++play.taken[board.IdText(board.Piece(piece).id)];
  const int boxed = board.Piece(piece).boxed;
  // A negative boxed means nothing is held, so the same write either empties the cell or puts the
  // held piece there. The link is cut afterwards, so the piece is not both on the board and in a
  // box.
  board.SetOccupant(x, y, boxed);
  if (boxed >= 0) board.Piece(piece).boxed = -1;
}

// An impact or an explosion on a piece with hit points; true when it died.
bool Hurt(BoardPiece& p, int amount, bool impact) {
  if (!p.hasLife) return false;
  if (impact) {
    if (!p.hurtByImpact) return false;
    // A piece that can't die stops at its last hit point under impacts: from hp 2 it goes to 1,
    // and the next impact leaves it there. Explosions don't look at canDie.
    if (!p.canDie && p.hp <= 1) return false;
  } else if (!p.hurtByExplosion || p.hp < 1) {
    return false;
  }
  p.hp -= amount;
  return p.hp < 1;
}

void HitBorder(BoardModel& board, const engine::Vec2& cell, Direction side, int amount, bool impact,
               BoardPlayResult& play) {
  const int border = BorderHelper::BorderAt(board, cell, side);
  if (border < 0) return;
  ++play.impacts;
  if (!Hurt(board.Piece(border), amount, impact)) return;
  long row = 0, column = 0;
  BorderHelper::EdgeSlot(cell, side, row, column);
  board.SetBorder(row, column, -1);
}
}  // namespace

std::vector<engine::Vec2> BoardPlay::ConnectionScope(const BoardModel& board, const std::vector<engine::Vec2>& cells) {
  if (cells.empty()) return {};
  return ConnectionScope(ExplosionGrid::FromBoard(board), cells);
}

std::vector<engine::Vec2> BoardPlay::ConnectionScope(const ExplosionGrid& grid, const std::vector<engine::Vec2>& cells) {
  if (cells.empty()) return {};
  std::vector<int> at;
  at.reserve(cells.size());
  for (const engine::Vec2& c : cells) at.push_back(grid.BombAt(static_cast<int>(c.x), static_cast<int>(c.y)));
  // Without a bomb on the way nothing is carried to the end, and nothing
  // explodes there: most connections, and no copy of the grid for them.
  if (std::all_of(at.begin(), at.end(), [](int form) { return form < 0; })) return {};
  // Walk the path with the bomb in hand: {-1, 5, -1, -1} ends as {-1, -1, -1, 5}. A second bomb
  // takes over the carrying, so {5, -1, 7, -1} ends as {-1, 5, -1, 7}.
  int carried = -1;
  for (size_t i = 0; i < at.size(); ++i) {
    if (at[i] >= 0) {
      carried = static_cast<int>(i);
    } else if (carried >= 0) {
      std::swap(at[i], at[static_cast<size_t>(carried)]);
      carried = static_cast<int>(i);
    }
  }
  ExplosionGrid moved = grid;
  for (size_t i = 0; i < cells.size(); ++i) moved.SetBomb(static_cast<int>(cells[i].x), static_cast<int>(cells[i].y), at[i]);
  return ExplosionScope::Compute(moved, cells.back()).cells;
}

BoardPlayResult BoardPlay::PlayConnection(BoardModel& board, const std::vector<engine::Vec2>& cells) {
  BoardPlayResult play;
  // Needs the bombs still standing on the board, so it comes before any piece leaves.
  play.scope = ConnectionScope(board, cells);
  std::set<int> connectedCells;
  for (const engine::Vec2& c : cells) {
    if (!board.IsInside(c)) continue;
    const int piece = board.OccupantAt(c);
    if (piece < 0) continue;
    play.connected.push_back(piece);
    connectedCells.insert(board.Index(static_cast<int>(c.x), static_cast<int>(c.y)));
    Leave(board, static_cast<int>(c.x), static_cast<int>(c.y), play);
  }

  // Neighbours, each once per connection, and the connected cells' borders.
  std::set<int> impacted;
  const Direction sides[4] = {Direction::Top, Direction::Right, Direction::Bottom, Direction::Left};
  for (const engine::Vec2& c : cells) {
    if (!board.IsInside(c)) continue;
    engine::Vec2 around[4];
    TileExpandHelper::Expand4Direction(c, around);
    for (int i = 0; i < 4; ++i) {
      const engine::Vec2& n = around[i];
      // around[i] is paired with sides[i], so the two orders have to agree or the wrong edge is
      // tested.
      if (!board.IsInside(n) || BorderHelper::HasBorder(board, c, sides[i])) continue;
      const int occupant = board.OccupantAt(n);
      if (occupant < 0) continue;
      const int key = board.Index(static_cast<int>(n.x), static_cast<int>(n.y));
      // Marked by cell, not by piece: a box that dies here releases its content into the same
      // cell, and a second connected neighbour must not hit that as well.
      if (!impacted.insert(key).second) continue;
      ++play.impacts;
      if (Hurt(board.Piece(occupant), 1, true)) Leave(board, static_cast<int>(n.x), static_cast<int>(n.y), play);
    }
    // Borders are hit after the neighbour test, so one that breaks now has still shielded the cell
    // behind it from this cell's impact.
    for (Direction side : {Direction::Left, Direction::Right, Direction::Top, Direction::Bottom}) {
      HitBorder(board, c, side, 1, true, play);
    }
  }

  // The explosion: every piece in its cells, and each border beside them once.
  std::set<long> bordersHit;
  for (const engine::Vec2& c : play.scope) {
    if (!board.IsInside(c)) continue;
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    const int occupant = board.OccupantAt(x, y);
    if (occupant >= 0) {
      play.exploded.push_back(occupant);
      if (Hurt(board.Piece(occupant), kExplosionDamage, false)) Leave(board, x, y, play);
    }
    for (Direction side : {Direction::Bottom, Direction::Top, Direction::Left, Direction::Right}) {
      long row = 0, column = 0;
      BorderHelper::EdgeSlot(c, side, row, column);
      const int border = board.BorderAt(row, column);
      // Two exploding cells can share an edge; the set of border indices keeps the damage to one
      // hit.
      if (border < 0 || !bordersHit.insert(border).second) continue;
      if (Hurt(board.Piece(border), kExplosionDamage, false)) board.SetBorder(row, column, -1);
    }
  }
  Settle(board);
  return play;
}

void BoardPlay::Settle(BoardModel& board) {
  FallGrid grid;
  std::vector<int> pieces;
  grid.Build(board, pieces);
  std::vector<FallStep> steps;
  FallGrid::ComputeAllSteps(grid, nullptr, steps);
  if (steps.empty()) return;
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      // The fall grid numbers the pieces on its own, so pieces[] turns its number back into the
      // board's index.
      const int p = grid.Occupant(x, y);
      board.SetOccupant(x, y, p >= 0 ? pieces[static_cast<size_t>(p)] : -1);
    }
  }
}
