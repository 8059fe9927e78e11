#pragma once
// The level's board as a plain value: cell types, the pieces standing on the
// cells and along their edges, and what the rules need to know of each piece
// (its id, who may follow it in a connection, colour, hit points, whether it
// falls, explodes, or holds another piece). Pieces are addressed by index;
// nothing here points into the scene, so a copy is a board of its own that a
// search or a bot can play on without touching the level.
//
// Cells are row-major (y * width + x), x the column from the left, y the row
// from the top. The border grid has 2h + 1 rows of 2w + 1 slots: cell (x, y)
// sits at column 2x + 1, row 2y + 1, its edges on the slots beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

struct BoardPiece {
  int id = -1;       // into BoardModel::ids: the piece's config id
  int accepts = -1;  // into BoardModel::acceptSets: the ids that may follow it (-1 none)
  int held = -1;     // the piece a locker holds (connects through it), -1 none
  int boxed = -1;    // the piece a container gives back when it dies, -1 none
  int color = -1;    // into BoardModel::colors, -1 none
  int form = -1;     // a bomb's reach, into BoardModel::forms; -1 not a bomb
  int hp = 1;
  int additionalAttack = 0;
  bool hasLife = false;
  bool hurtByImpact = false;
  bool hurtByExplosion = false;
  bool canDie = true;  // an impact never takes its last hit point when false
  bool connectFirst = false;
  bool fallEnabled = true;
  bool slidesFreely = false;  // the "Falling" piece
  bool bomb = false;
  bool colored = false;   // one of the five coloured pieces
  bool ordinary = false;  // an ordinary piece (the setting "EliminationIds")
};

class BoardModel {
 public:
  enum CellType : int { kNone = 0, kPlaceable = 1, kBlock = 2, kEmission = 3 };

  void Reset(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool IsInside(const engine::Vec2& c) const {
    return c.x >= 0.f && c.y >= 0.f && IsInside(static_cast<int>(c.x), static_cast<int>(c.y));
  }
  int Index(int x, int y) const { return y * width_ + x; }
  engine::Vec2 CellOf(int index) const {
    return engine::Vec2(static_cast<float>(index % width_), static_cast<float>(index / width_));
  }

  int Type(int x, int y) const {
    return IsInside(x, y) ? static_cast<int>(types_[static_cast<size_t>(Index(x, y))]) : static_cast<int>(kNone);
  }
  void SetType(int x, int y, int type) {
    if (IsInside(x, y)) types_[static_cast<size_t>(Index(x, y))] = static_cast<uint8_t>(type);
  }
  // The piece standing in a cell, -1 for none or off the grid.
  int OccupantAt(int x, int y) const { return IsInside(x, y) ? occupants_[static_cast<size_t>(Index(x, y))] : -1; }
  int OccupantAt(const engine::Vec2& c) const {
    return IsInside(c) ? OccupantAt(static_cast<int>(c.x), static_cast<int>(c.y)) : -1;
  }
  void SetOccupant(int x, int y, int piece) {
    if (IsInside(x, y)) occupants_[static_cast<size_t>(Index(x, y))] = piece;
  }
  // By cell index (must lie on the grid).
  int OccupantOf(int cell) const { return occupants_[static_cast<size_t>(cell)]; }

  // Border slots (see above); -1 off the grid.
  int BorderRows() const { return 2 * height_ + 1; }
  int BorderColumns() const { return 2 * width_ + 1; }
  int BorderAt(long row, long column) const {
    if (row < 0 || column < 0 || row >= BorderRows() || column >= BorderColumns()) return -1;
    return borders_[static_cast<size_t>(row * BorderColumns() + column)];
  }
  void SetBorder(long row, long column, int piece);
  // Whether any slot holds a border (the rules skip their border tests on
  // boards without).
  bool HasAnyBorder() const { return borderCount_ > 0; }

  // The cells of a type in reading order.
  std::vector<int> CellsOfType(int type) const;

  // Pieces. AddPiece returns the new index; the piece stands nowhere yet.
  int AddPiece(const BoardPiece& piece) {
    pieces_.push_back(piece);
    return static_cast<int>(pieces_.size()) - 1;
  }
  void ReservePieces(size_t count) { pieces_.reserve(count); }
  const BoardPiece& Piece(int index) const { return pieces_[static_cast<size_t>(index)]; }
  BoardPiece& Piece(int index) { return pieces_[static_cast<size_t>(index)]; }
  size_t PieceCount() const { return pieces_.size(); }

  // The id table: config ids (and the ids pieces accept) by number.
  int IdOf(const std::string& id);  // adds unknown ids
  // Appends an id the caller knows is not in the table yet (a builder that
  // numbers each distinct id once), without searching for it.
  int AddNewId(const std::string& id) {
    if (ids_.empty()) ids_.reserve(kFewEntries);
    ids_.push_back(id);
    return static_cast<int>(ids_.size()) - 1;
  }
  int FindId(const std::string& id) const;  // -1 unknown
  const std::string& IdText(int id) const { return ids_[static_cast<size_t>(id)]; }
  size_t IdCount() const { return ids_.size(); }
  // An accept set: the ids it names (numbers from IdOf). Returns its index.
  int AddAcceptSet(const std::vector<int>& ids);
  bool Accepts(int acceptSet, int id) const {
    if (acceptSet < 0 || id < 0 || static_cast<size_t>(acceptSet) >= acceptSets_.size()) return false;
    const std::vector<char>& set = acceptSets_[static_cast<size_t>(acceptSet)];
    return static_cast<size_t>(id) < set.size() && set[static_cast<size_t>(id)] != 0;
  }
  int ColorOf(const std::string& color);  // adds unknown colours
  const std::string& ColorText(int color) const { return colors_[static_cast<size_t>(color)]; }

  // Bomb reaches: offsets from the bomb's cell.
  int AddForm(std::vector<engine::Vec2> offsets);
  const std::vector<engine::Vec2>& Form(int form) const { return forms_[static_cast<size_t>(form)]; }
  size_t FormCount() const { return forms_.size(); }

  // Whether piece a's connect rule lets piece b follow it: a's accepted ids
  // name b's id, or the same through what either one's locker holds.
  // (Inline: the searches ask it for every neighbour they look at.)
  bool Links(int a, int b) const {
    if (a < 0 || b < 0) return false;
    return Accepts(Piece(a).accepts, Piece(b).id);
  }
  bool IsConnectableTo(int a, int b) const {
    if (a < 0 || b < 0) return false;
    const int heldA = Piece(a).held;
    const int heldB = Piece(b).held;
    if (heldA < 0 && heldB < 0) return Accepts(Piece(a).accepts, Piece(b).id);
    return Links(a, b) || (heldA >= 0 && Links(heldA, b)) || (heldB >= 0 && Links(a, heldB)) ||
           (heldA >= 0 && heldB >= 0 && Links(heldA, heldB));
  }

 private:
  // A board names a handful of ids, sets and colours: room for them is
  // made once instead of growing one at a time.
  static constexpr size_t kFewEntries = 16;
  int width_ = 0;
  int height_ = 0;
  int borderCount_ = 0;
  std::vector<uint8_t> types_;
  std::vector<int> occupants_;
  std::vector<int> borders_;
  std::vector<BoardPiece> pieces_;
  std::vector<std::string> ids_;
  std::vector<std::vector<char>> acceptSets_;  // per set: per id, 1 when accepted
  std::vector<std::string> colors_;
  std::vector<std::vector<engine::Vec2>> forms_;
};
