#include "gameplay/FallGrid.h"

#include "board/BoardModel.h"
#include "board/BorderHelper.h"

namespace {
// Whether any border slot from the cell's row to the row below, between the
// column left of it and the column right of it, holds a border.
bool AnyBorderNear(const BoardModel& board, int x, int y) {
  for (long r = 2L * y + 1; r <= 2L * y + 3; ++r) {
    for (long c = 2L * x - 1; c <= 2L * x + 3; ++c) {
      if (board.BorderAt(r, c) >= 0) return true;
    }
  }
  return false;
}
}  // namespace

void FallGrid::Reset(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  types_.assign(n, BoardModel::kNone);
  occupants_.assign(n, -1);
  blocked_.assign(n, 0);
  pieces_.clear();
}

void FallGrid::Build(const BoardModel& board, std::vector<int>& boardPieces) {
  Reset(board.Width(), board.Height());
  boardPieces.clear();
  const bool borders = board.HasAnyBorder();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      SetType(x, y, board.Type(x, y));
      // The border helper decides; it is only asked where a border stands
      // on one of the edges beside the cell's lower half, as nothing else
      // can close a step.
      uint8_t moves = 0;
      if (borders && AnyBorderNear(board, x, y)) {
        engine::Vec2 c(static_cast<float>(x), static_cast<float>(y));
        if (BorderHelper::IsBlocked(board, c, engine::Vec2(c.x, c.y + 1))) moves |= kDown;
        if (BorderHelper::IsBlocked(board, c, engine::Vec2(c.x - 1, c.y + 1))) moves |= kDownLeft;
        if (BorderHelper::IsBlocked(board, c, engine::Vec2(c.x + 1, c.y + 1))) moves |= kDownRight;
        if (BorderHelper::IsBlocked(board, c, engine::Vec2(c.x - 1, c.y))) moves |= kLeft;
        if (BorderHelper::IsBlocked(board, c, engine::Vec2(c.x + 1, c.y))) moves |= kRight;
      }
      SetBlocked(x, y, moves);
      const int occupant = board.OccupantAt(x, y);
      if (occupant < 0) continue;
      FallPiece piece;
      piece.fallEnabled = board.Piece(occupant).fallEnabled;
      piece.slidesFreely = board.Piece(occupant).slidesFreely;
      SetOccupant(x, y, AddPiece(piece));
      boardPieces.push_back(occupant);
    }
  }
}

static_assert(FallGrid::PlaceableType() == BoardModel::kPlaceable, "the fall grid's cell types are the board's");

bool FallGrid::CanFall(int x, int y) const {
  return Fallable(x, y) && Free(x, y + 1) && !IsBlocked(x, y, kDown);
}

bool FallGrid::CanFallAbove(int x, int y) const {
  for (int row = y; row >= 0; --row) {
    if (!Valid(x, row)) return false;
    int type = Type(x, row);
    int p = occupants_[Index(x, row)];
    if (p >= 0) return pieces_[p].fallEnabled;
    if (type == BoardModel::kEmission) return true;
    // A block, or a hole in the board: nothing passes through it.
    if (type != BoardModel::kPlaceable) return false;
    // The cell above must be able to hand its piece down into this one.
    if (row == 0 || IsBlocked(x, row - 1, kDown)) return false;
  }
  return false;
}

namespace {
void MovePiece(FallGrid& grid, int piece, int fx, int fy, int tx, int ty, FallStep& step, bool emitted) {
  grid.SetOccupant(tx, ty, piece);
  if (!emitted) grid.SetOccupant(fx, fy, -1);
  StepMoveInfo move;
  move.from = engine::Vec2(static_cast<float>(fx), static_cast<float>(fy));
  move.to = engine::Vec2(static_cast<float>(tx), static_cast<float>(ty));
  move.piece = piece;
  move.emitted = emitted;
  step.push_back(move);
}

// Whether the side cell (beside c, above the diagonal target) will still
// hand a piece down into the target, so c need not slide there.
bool SideFeedsTarget(const FallGrid& grid, int sx, int sy) {
  if (!grid.Valid(sx, sy) || grid.IsBlocked(sx, sy, FallGrid::kDown)) return false;
  if (grid.Fallable(sx, sy)) return true;
  return grid.Free(sx, sy) && grid.CanFallAbove(sx, sy);
}

bool TrySlide(FallGrid& grid, int x, int y, bool secondRule, FallStep& step) {
  int piece = grid.Occupant(x, y);
  const FallPiece& p = grid.Piece(piece);
  struct Side {
    int dx;
    FallGrid::Blocked diagonal;
  };
  const Side sides[2] = {{-1, FallGrid::kDownLeft}, {1, FallGrid::kDownRight}};
  for (const Side& s : sides) {
    int tx = x + s.dx, ty = y + 1;
    if (!grid.Free(tx, ty) || grid.IsBlocked(x, y, s.diagonal)) continue;
    bool go = p.slidesFreely;
    if (!go && !secondRule) go = !SideFeedsTarget(grid, x + s.dx, y);
    if (!go && secondRule) go = !grid.CanFallAbove(tx, ty);
    if (go) {
      MovePiece(grid, piece, x, y, tx, ty, step, false);
      return true;
    }
  }
  return false;
}
}  // namespace

bool FallGrid::ComputeStep(FallGrid& grid, FallStep& step, const Refill& refill) {
  step.clear();
  // The cell tests read the grid's arrays by index: the step asks them for
  // nearly every cell, and a move (which writes the step list) would make
  // the compiler read the sizes again for every test through the helpers.
  const int w = grid.width_, h = grid.height_;
  const auto free = [&grid](size_t i) {
    return grid.types_[i] == kPlaceableType && grid.occupants_[i] < 0;
  };
  for (int y = h - 1; y >= 0; --y) {
    const bool hasBelow = y + 1 < h;
    // Every move out of this row needs a free cell in the row below (an
    // emission too), and while this row is walked the row below only fills
    // up. So a row above a full one (or the bottom row) has nothing to do.
    if (!hasBelow) continue;
    {
      const size_t first = static_cast<size_t>(y + 1) * static_cast<size_t>(w);
      bool anyFree = false;
      for (size_t k = first; k < first + static_cast<size_t>(w); ++k) anyFree |= free(k);
      if (!anyFree) continue;
    }
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      const int type = grid.types_[i];
      const int piece = grid.occupants_[i];
      if (piece < 0 && type != BoardModel::kEmission) continue;
      const size_t below = i + static_cast<size_t>(w);
      const bool belowFree = hasBelow && free(below);
      const bool opensDown = belowFree && (grid.blocked_[i] & kDown) == 0;
      if (type == BoardModel::kEmission) {
        if (!opensDown || !refill) continue;
        FallPiece fresh;
        if (!refill(x, y, fresh)) continue;
        int added = grid.AddPiece(fresh);
        MovePiece(grid, added, x, y, x, y + 1, step, true);
        continue;
      }
      if (piece < 0 || !grid.pieces_[static_cast<size_t>(piece)].fallEnabled) continue;
      if (opensDown) {
        MovePiece(grid, piece, x, y, x, y + 1, step, false);
        continue;
      }
      // A free cell below behind a border keeps the piece where it is.
      if (belowFree) continue;
      // Most pieces rest on others with both diagonals taken: neither slide
      // rule can move them, so they are not asked.
      const bool leftFree = hasBelow && x > 0 && free(below - 1);
      const bool rightFree = hasBelow && x + 1 < w && free(below + 1);
      if (!leftFree && !rightFree) continue;
      if (TrySlide(grid, x, y, false, step)) continue;
      if (!grid.Fallable(x, y - 1)) TrySlide(grid, x, y, true, step);
    }
  }
  return !step.empty();
}

void FallGrid::ComputeAllSteps(FallGrid& grid, const Refill& refill, std::vector<FallStep>& steps) {
  // Every move lowers a piece and pieces never outnumber the cells, so
  // the fall ends; the cap only guards against a broken grid.
  size_t cap = static_cast<size_t>(grid.Width()) * static_cast<size_t>(grid.Height() + 1) *
                   static_cast<size_t>(grid.Height() + 1) + 1;
  // The step records of an earlier fall are reused, so a fall writes into
  // memory it already has.
  size_t used = 0;
  while (used < cap) {
    if (steps.size() <= used) steps.emplace_back();
    if (!ComputeStep(grid, steps[used], refill)) break;
    ++used;
  }
  steps.resize(used);
  // A piece lands after a step in which it moves when it does not move in
  // the next one; after the last step every piece lands.
  std::vector<size_t> nextMove(grid.PieceCount(), 0);  // step index + 1 of its next move, 0 none
  for (size_t k = steps.size(); k-- > 0;) {
    for (StepMoveInfo& m : steps[k]) {
      m.lands = nextMove[m.piece] != k + 2;
      nextMove[m.piece] = k + 1;
    }
  }
}

