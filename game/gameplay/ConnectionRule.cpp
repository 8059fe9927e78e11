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
  float dy = std::fabs(nextCell.y - lastCell.y);
  if (dx > 1.f || dy > 1.f || (dx == 0.f && dy == 0.f)) return false;
  if (!board.IsConnectableTo(last, next)) return false;
  return !BorderHelper::IsBlocked(board, lastCell, nextCell);
}

ConnectionRule::Step ConnectionRule::Classify(const BoardModel& board, const std::vector<engine::Vec2>& connected,
                                              const engine::Vec2& cell) {
  int piece = board.OccupantAt(cell);
  if (piece < 0 || connected.empty()) return Step::Ignore;
  size_t n = connected.size();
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
