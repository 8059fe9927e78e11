#pragma once
// What the fall needs to know about a board, without nodes: cell types,
// which piece stands where, whether it falls, and which one-cell moves the
// borders forbid. The fall's step computation works on this alone, so it
// can be tested and measured on plain grids.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "gameplay/StepMoveInfo.h"

class BoardModel;

struct FallPiece {
  bool fallEnabled = true;
  // The "Falling" piece: it slides down-left, else down-right, whatever its
  // neighbours will do.
  bool slidesFreely = false;
};

class FallGrid {
 public:
  // Moves out of a cell that a border forbids.
  enum Blocked : uint8_t { kDown = 1, kDownLeft = 2, kDownRight = 4, kLeft = 8, kRight = 16 };

  // A new piece for the emission cell (x, y); false when there is none.
  using Refill = std::function<bool(int x, int y, FallPiece& piece)>;

  void Reset(int width, int height);
  // The board as it stands; boardPieces[i] is the board's index of fall
  // piece i (one per occupied cell, in reading order).
  void Build(const BoardModel& board, std::vector<int>& boardPieces);

  // One step on the grid (moves applied to it); false when nothing moved.
  static bool ComputeStep(FallGrid& grid, FallStep& step, const Refill& refill);
  // Every step until the board rests, landings marked; the grid ends in
  // the final state. The step records `steps` holds are reused.
  static void ComputeAllSteps(FallGrid& grid, const Refill& refill, std::vector<FallStep>& steps);

  static constexpr int PlaceableType() { return kPlaceableType; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Valid(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int Index(int x, int y) const { return y * width_ + x; }

  int Type(int x, int y) const { return types_[Index(x, y)]; }
  void SetType(int x, int y, int type) { types_[Index(x, y)] = static_cast<uint8_t>(type); }
  int Occupant(int x, int y) const { return Valid(x, y) ? occupants_[Index(x, y)] : -1; }
  void SetOccupant(int x, int y, int piece) { occupants_[Index(x, y)] = piece; }
  bool IsBlocked(int x, int y, Blocked move) const { return (blocked_[Index(x, y)] & move) != 0; }
  void SetBlocked(int x, int y, uint8_t moves) { blocked_[Index(x, y)] = moves; }
  // The same by cell index (Index(x, y)), for a build walking the cells in order.
  void SetTypeAt(size_t cell, int type) { types_[cell] = static_cast<uint8_t>(type); }
  void SetBlockedAt(size_t cell, uint8_t moves) { blocked_[cell] = moves; }
  void SetOccupantAt(size_t cell, int piece) { occupants_[cell] = piece; }
  // Appends a piece and returns its index (it stands nowhere yet).
  // (Inline: the grid is built piece by piece for every fall.)
  int AddPiece(const FallPiece& piece) {
    pieces_.push_back(piece);
    return static_cast<int>(pieces_.size()) - 1;
  }
  const FallPiece& Piece(int index) const { return pieces_[index]; }
  size_t PieceCount() const { return pieces_.size(); }

  // The cell tests of the fall (a cell off the grid is never free, holds
  // nothing and is never fallable).
  // Inline: the step asks them for nearly every cell.
  bool Free(int x, int y) const {
    return Valid(x, y) && types_[Index(x, y)] == kPlaceableType && occupants_[Index(x, y)] < 0;
  }
  bool Fallable(int x, int y) const {
    int p = Occupant(x, y);
    return p >= 0 && pieces_[p].fallEnabled;
  }
  bool CanFall(int x, int y) const;
  // Whether a piece can still come down into this cell from above: only
  // through placeable cells that no border closes, from a falling piece or
  // an emission cell.
  bool CanFallAbove(int x, int y) const;

 private:
  // BoardModel::kPlaceable, without the board's header (checked in the .cpp).
  static constexpr int kPlaceableType = 1;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> types_;
  std::vector<int> occupants_;
  std::vector<uint8_t> blocked_;
  std::vector<FallPiece> pieces_;
};
