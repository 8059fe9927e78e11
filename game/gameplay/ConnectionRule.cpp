/*
 * Decides whether a piece may start, follow or leave a connection, reading the board without
 * changing it. CanFollow holds the step test, and both CanDraw, which replays a whole order of
 * pieces, and Classify, which answers for one entered cell, rely on it. Piece indices below zero
 * stand for no piece and are refused.
 */
#include "gameplay/ConnectionRule.h"

#include <cmath>

#include "board/BoardModel.h"
#include "board/BorderHelper.h"

bool ConnectionRule::CanStart(const BoardModel& board, int piece) {
  return piece >= 0 && board.Piece(piece).connectFirst;
}

bool ConnectionRule::CanFollow(const BoardModel& board, int last, const engine::Vec2& lastCell, int next,
                               const engine::Vec2& nextCell) {
  if (last < 0 || next < 0 || last == next) return false;
  // Neighbours first: the border test only makes sense between neighbours.
  float dx = std::fabs(nextCell.x - lastCell.x);
  // A step of one on both axes is a diagonal and passes; (2,3) to (4,3) has dx 2 and fails.
  float dy = std::fabs(nextCell.y - lastCell.y);
  if (dx > 1.f || dy > 1.f || (dx == 0.f && dy == 0.f)) return false;
  if (!board.IsConnectableTo(last, next)) return false;
  return !BorderHelper::IsBlocked(board, lastCell, nextCell);
}

bool ConnectionRule::CanDraw(const BoardModel& board, const std::vector<int>& pieces,
                             const std::vector<engine::Vec2>& cells) {
  if (pieces.empty() || pieces.size() != cells.size() || !CanStart(board, pieces[0])) return false;
  int carried = board.Piece(pieces[0]).bomb ? pieces[0] : -1;
  for (size_t i = 1; i < pieces.size(); ++i) {
    // With a bomb first and plain pieces after it, the bomb is asked about the third piece as well
    // as the second, though the step is still measured from cells[i - 1].
    const int last = carried >= 0 ? carried : pieces[i - 1];
    if (!CanFollow(board, last, cells[i - 1], pieces[i], cells[i])) return false;
    if (board.Piece(pieces[i]).bomb) carried = pieces[i];
  }
  return true;
}

ConnectionRule::Step ConnectionRule::Classify(const BoardModel& board, const std::vector<engine::Vec2>& connected,
                                              const engine::Vec2& cell) {
  int piece = board.OccupantAt(cell);
  if (piece < 0 || connected.empty()) return Step::Ignore;
  size_t n = connected.size();
  // Tested before the membership loop, which would otherwise find the same piece and ignore the
  // step back.
  if (n >= 2 && board.OccupantAt(connected[n - 2]) == piece) return Step::PopBack;
  for (const engine::Vec2& c : connected) {
    if (board.OccupantAt(c) == piece) return Step::Ignore;
  }
  const engine::Vec2& lastCell = connected.back();
  return CanFollow(board, board.OccupantAt(lastCell), lastCell, piece, cell) ? Step::Connect : Step::Ignore;
}

bool ConnectionRule::IsLongEnough(size_t count, int limit) {
  if (limit < 0) limit = 0;
  return count > 0 && count >= static_cast<size_t>(limit);
}
