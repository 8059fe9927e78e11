/*
 * Finds chains of neighbouring pieces that the connection rule allows, and tells whether a board
 * still holds a move. The length-limited searches wrap the board in a Snapshot and walk it depth
 * first by cell index, marking the cells on the current path so that none is used twice.
 * ConnectionIn stops at the first path of the wanted length, and FirstConnection tries it on one
 * start after another; Connections gathers many paths through Enumeration instead. SearchConnected
 * and GetConnected_Transform read the board directly, and CanEliminate joins the ordered search
 * with the transformer one.
 */
#include "gameplay/EliminatingSearch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardModel.h"
#include "board/BorderHelper.h"
#include "board/TileExpandHelper.h"
#include "common/GameRandom.h"
#include "gameplay/ConnectionRule.h"

namespace {
// Work allowed per start cell before the search moves on (each unit is one
// neighbour looked at).
constexpr long kBudgetPerStart = 20000;
// Neighbours in the order of TileExpandHelper::Expand8Direction.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
// Read in pairs with kDx, y growing downward: entry 0 is (0, -1), straight up, and entry 4 is (1,
// -1), up and to the right. The four straight steps come before the diagonals, so the walks try
// them first.
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// The board as the search walks it: occupants by cell index and marks for
// one walk at a time.
class Snapshot {
 public:
  // Keeps a reference to the board and reads occupants from it on demand, so the board must
  // outlive the snapshot and stay unchanged during a walk.
  explicit Snapshot(const BoardModel& board) : board_(board) {
    w_ = board.Width();
    h_ = board.Height();
    stamp_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
  }

  const BoardModel& Board() const { return board_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Row by row: on a board 9 wide, cell (2, 3) has index 3 * 9 + 2 = 29, and its neighbour in
  // direction 4 is (3, 2), index 21.
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
  int At(size_t i) const { return board_.OccupantOf(static_cast<int>(i)); }
  engine::Vec2 Cell(size_t i) const {
    return engine::Vec2(static_cast<float>(i % static_cast<size_t>(w_)), static_cast<float>(i / static_cast<size_t>(w_)));
  }
  // The neighbour of i in direction d, or -1 off the grid.
  long Neighbour(size_t i, int d) const {
    int x = static_cast<int>(i % static_cast<size_t>(w_)) + kDx[d];
    int y = static_cast<int>(i / static_cast<size_t>(w_)) + kDy[d];
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
    return static_cast<long>(Index(x, y));
  }

  // The connection rule between two neighbouring cells (the search only
  // asks about neighbours, so the rule's neighbour test is left out).
  bool CanFollow(size_t from, size_t to) const {
    // Two cells holding the same piece index do not connect. The border test comes last and is
    // skipped altogether on a board without borders.
    const int a = At(from), b = At(to);
    if (a < 0 || b < 0 || a == b || !board_.IsConnectableTo(a, b)) return false;
    return !board_.HasAnyBorder() || !BorderHelper::IsBlocked(board_, Cell(from), Cell(to));
  }

  // A stack for one walk at a time.
  std::vector<size_t>& Stack() { return stack_; }

  // Marks for one walk over the board.
  unsigned NewMark() { return ++mark_; }
  // A cell is marked only if its stamp equals the number of the current walk, so taking a new
  // number drops all older marks without clearing the array. Numbers start at 1, which leaves 0
  // free to mean unmarked.
  bool Marked(size_t i, unsigned mark) const { return stamp_[i] == mark; }
  void Mark(size_t i, unsigned mark) { stamp_[i] = mark; }
  void Unmark(size_t i) { stamp_[i] = 0; }

 private:
  const BoardModel& board_;
  int w_ = 0;
  int h_ = 0;
  std::vector<unsigned> stamp_;
  std::vector<size_t> stack_;
  unsigned mark_ = 0;
};

// Whether at least `limit` pieces are reachable from start (stops early).
bool GroupReaches(Snapshot& board, size_t start, int limit) {
  // Flood fill over the shared stack. Cells stay marked once reached, so each is counted once and
  // the cost is bounded by the board size, unlike the path search, which may revisit cells.
  unsigned mark = board.NewMark();
  std::vector<size_t>& stack = board.Stack();
  stack.assign(1, start);
  board.Mark(start, mark);
  int reached = 1;
  while (!stack.empty()) {
    size_t at = stack.back();
    stack.pop_back();
    for (int d = 0; d < 8; ++d) {
      long n = board.Neighbour(at, d);
      if (n < 0 || board.Marked(static_cast<size_t>(n), mark)) continue;
      if (!board.CanFollow(at, static_cast<size_t>(n))) continue;
      // The start is already counted as 1, so with a limit of 3 the second new cell ends the fill.
      if (++reached >= limit) return true;
      board.Mark(static_cast<size_t>(n), mark);
      stack.push_back(static_cast<size_t>(n));
    }
  }
  return reached >= limit;
}

// Backtracking search for one path of exactly `limit` cells. The caller puts the start into path
// and marks it before the first Extend; on success path is left holding the result.
struct PathSearch {
  Snapshot* board = nullptr;
  int limit = 3;
  long budget = kBudgetPerStart;
  unsigned mark = 0;
  std::vector<size_t> path;

  bool Extend() {
    if (static_cast<int>(path.size()) >= limit) return true;
    size_t last = path.back();
    for (int d = 0; d < 8; ++d) {
      // The budget is shared by all depths of the recursion. Once it is used up, each outer level
      // fails at its next neighbour too, and the whole search unwinds.
      if (--budget < 0) return false;
      long n = board->Neighbour(last, d);
      if (n < 0 || board->Marked(static_cast<size_t>(n), mark)) continue;
      if (!board->CanFollow(last, static_cast<size_t>(n))) continue;
      path.push_back(static_cast<size_t>(n));
      board->Mark(static_cast<size_t>(n), mark);
      if (Extend()) return true;
      // Frees the cell for other routes. A large enough group does not guarantee a path: a centre
      // with three arms that touch only the centre has 4 cells, but its longest path has 3.
      board->Unmark(static_cast<size_t>(n));
      path.pop_back();
    }
    return false;
  }
};

std::vector<int> ConnectionIn(Snapshot& board, size_t start, int limit) {
  // With a limit of 1 the start alone is a full connection, and Extend returns at once.
  if (limit < 1) limit = 1;
  int first = board.At(start);
  if (first < 0 || !ConnectionRule::CanStart(board.Board(), first)) return {};
  // Nothing to look for when the whole reachable group is too small.
  if (limit > 1 && !GroupReaches(board, start, limit)) return {};
  PathSearch search;
  search.board = &board;
  search.limit = limit;
  // A fresh mark is needed because GroupReaches has stamped the cells it reached; under its mark
  // they would look already used.
  search.mark = board.NewMark();
  search.path.push_back(start);
  board.Mark(start, search.mark);
  if (!search.Extend()) return {};
  std::vector<int> pieces;
  for (size_t i : search.path) pieces.push_back(board.At(i));
  return pieces;
}
}  // namespace

bool EliminatingSearch::IsTransformerId(const std::string& id) {
  return id == "TransformRed" || id == "TransformGreen" || id == "TransformBlue" || id == "TransformYellow" ||
         id == "TransformPurple";
}

// The parents map doubles as the visited set: a piece is entered when first seen, before it is
// expanded, so it gets one parent and is pushed once. Following the parents from a piece leads
// back to the start, whose entry is -1. An empty start cell leaves the map empty.
void EliminatingSearch::SearchConnected(const BoardModel& board, const engine::Vec2& cell, ParentMap& parents) {
  parents.clear();
  int start = board.OccupantAt(cell);
  if (start < 0) return;
  std::vector<std::pair<int, engine::Vec2>> stack{{start, cell}};
  parents[start] = -1;
  while (!stack.empty()) {
    auto [e, at] = stack.back();
    stack.pop_back();
    engine::Vec2 around[8];
    TileExpandHelper::Expand8Direction(at, around);
    for (const engine::Vec2& n : around) {
      int next = board.OccupantAt(n);
      if (next < 0 || parents.count(next) != 0) continue;
      if (!ConnectionRule::CanFollow(board, e, at, next, n)) continue;
      parents[next] = e;
      stack.push_back({next, n});
    }
  }
}

std::vector<int> EliminatingSearch::ConnectionFrom(const BoardModel& board, const engine::Vec2& cell, int limit) {
  if (!board.IsInside(cell)) return {};
  Snapshot snapshot(board);
  return ConnectionIn(snapshot, snapshot.Index(static_cast<int>(cell.x), static_cast<int>(cell.y)), limit);
}

namespace {
std::vector<int> FirstConnection(const BoardModel& board, const std::vector<int>& order, int limit) {
  // One snapshot serves all starts, so the stamp array is allocated once and new marks separate
  // the walks.
  Snapshot snapshot(board);
  for (int c : order) {
    if (snapshot.At(static_cast<size_t>(c)) < 0) continue;
    std::vector<int> found = ConnectionIn(snapshot, static_cast<size_t>(c), limit);
    if (!found.empty()) return found;
  }
  return {};
}
}  // namespace

namespace {
// Unlike PathSearch, this records a path as soon as it reaches the limit and then keeps extending
// it. A chain A-B-C-D walked from A with a limit of 3 yields A-B-C and then A-B-C-D.
struct Enumeration {
  Snapshot* board = nullptr;
  int limit = 3;
  size_t maxCount = 32;
  size_t maxLength = 10;
  long budget = kBudgetPerStart;
  unsigned mark = 0;
  std::vector<size_t> path;
  // The connections found: the first `count` of `out` (the lists behind
  // them are refilled in place).
  std::vector<std::vector<int>>* out = nullptr;
  size_t count = 0;

  void Walk() {
    // Here one unit of budget is one call of Walk, that is, one path visited.
    if (count >= maxCount || --budget < 0) return;
    if (static_cast<int>(path.size()) >= limit) {
      if (count == out->size()) out->emplace_back();
      std::vector<int>& pieces = (*out)[count++];
      pieces.clear();
      pieces.reserve(path.size());
      for (size_t i : path) pieces.push_back(board->At(i));
    }
    if (path.size() >= maxLength) return;
    size_t last = path.back();
    for (int d = 0; d < 8 && count < maxCount; ++d) {
      long n = board->Neighbour(last, d);
      if (n < 0 || board->Marked(static_cast<size_t>(n), mark)) continue;
      if (!board->CanFollow(last, static_cast<size_t>(n))) continue;
      path.push_back(static_cast<size_t>(n));
      board->Mark(static_cast<size_t>(n), mark);
      Walk();
      board->Unmark(static_cast<size_t>(n));
      path.pop_back();
    }
  }
};
}  // namespace

std::vector<std::vector<int>> EliminatingSearch::Connections(const BoardModel& board, int limit, size_t maxCount,
                                                             size_t maxLength) {
  std::vector<std::vector<int>> out;
  // Callers ask for a few dozen: one allocation for the list.
  out.reserve(std::min<size_t>(maxCount, 64));
  Connections(board, limit, maxCount, maxLength, out);
  return out;
}

void EliminatingSearch::Connections(const BoardModel& board, int limit, size_t maxCount, size_t maxLength,
                                    std::vector<std::vector<int>>& out) {
  if (limit < 1) limit = 1;
  Snapshot snapshot(board);
  // A share per start keeps one large group from filling the whole list: a maxCount of 32 allows 4
  // per start, and a maxCount of 5 gives 0, raised to 1.
  size_t perStart = std::max<size_t>(1, maxCount / 8);
  // One walker for every start cell. No reach check first: a group too
  // small for the limit holds no path that long, and walking it costs what
  // the check would.
  Enumeration e;
  e.board = &snapshot;
  e.limit = limit;
  // A maxLength below the limit would stop the walk before anything could be recorded, so it is
  // raised to the limit.
  e.maxLength = std::max<size_t>(maxLength, static_cast<size_t>(limit));
  e.out = &out;
  e.path.reserve(e.maxLength);
  for (int c : board.CellsOfType(BoardModel::kPlaceable)) {
    if (e.count >= maxCount) break;
    size_t start = static_cast<size_t>(c);
    int first = snapshot.At(start);
    if (first < 0 || !ConnectionRule::CanStart(board, first)) continue;
    // The walker compares this with the running total, so the share is added to the count so far:
    // 6 found and a share of 4 stop this start at 10.
    e.maxCount = std::min(maxCount, e.count + perStart);
    e.budget = kBudgetPerStart;
    e.mark = snapshot.NewMark();
    e.path.assign(1, start);
    snapshot.Mark(start, e.mark);
    e.Walk();
  }
  // Drops lists left from an earlier call beyond those filled now.
  out.resize(e.count);
}

std::vector<int> EliminatingSearch::SearchRandomly(const BoardModel& board, int limit) {
  std::vector<int> order = board.CellsOfType(BoardModel::kPlaceable);
  GameRandom::Shuffle(order.begin(), order.end());
  return FirstConnection(board, order, limit);
}

std::vector<int> EliminatingSearch::SearchInOrder(const BoardModel& board, int limit) {
  return FirstConnection(board, board.CellsOfType(BoardModel::kPlaceable), limit);
}

std::vector<int> EliminatingSearch::GetConnected_Transform(const BoardModel& board) {
  for (int cell : board.CellsOfType(BoardModel::kPlaceable)) {
    engine::Vec2 tc = board.CellOf(cell);
    int t = board.OccupantAt(tc);
    if (t < 0 || !IsTransformerId(board.IdText(board.Piece(t).id))) continue;
    engine::Vec2 around[8];
    TileExpandHelper::Expand8Direction(tc, around);
    // Runs backwards, so the diagonal neighbours are tried before the straight ones. The first
    // pair that fits decides the result.
    for (int i = 7; i >= 0; --i) {
      int a = board.OccupantAt(around[i]);
      if (a < 0 || !ConnectionRule::CanStart(board, a) || !ConnectionRule::CanFollow(board, a, around[i], t, tc)) continue;
      for (int j = 7; j >= 0; --j) {
        if (j == i) continue;
        int b = board.OccupantAt(around[j]);
        // The piece on the far side is not put to the connection rule: it has to be ordinary and
        // not behind a border. It is a condition only and is not part of the returned pair.
        if (b < 0 || BorderHelper::IsBlocked(board, tc, around[j])) continue;
        if (board.Piece(b).ordinary) return {a, t};
      }
    }
  }
  return {};
}

bool EliminatingSearch::CanEliminate(const BoardModel& board, int limit) {
  // The transformer scan runs only when no plain connection was found, and the limit does not
  // apply to it.
  return !SearchInOrder(board, limit).empty() || !GetConnected_Transform(board).empty();
}
