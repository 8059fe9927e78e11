#include "gameplay/FallGrid.h"

#include "board/BorderHelper.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "entity/ComFall.h"
#include "entity/Entity.h"

namespace {
// Whether any border slot from the cell's row to the row below, between the
// column left of it and the column right of it, holds a border.
bool AnyBorderNear(const MapData& map, int x, int y) {
  long rows = static_cast<long>(map.borders.size());
  for (long r = 2L * y + 1; r <= 2L * y + 3 && r < rows; ++r) {
    const auto& row = map.borders[r];
    long cols = static_cast<long>(row.size());
    for (long c = 2L * x - 1; c <= 2L * x + 3; ++c) {
      if (c >= 0 && c < cols && row[c] != nullptr) return true;
    }
  }
  return false;
}
}  // namespace

void FallGrid::Reset(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  types_.assign(n, MapCell::kNone);
  occupants_.assign(n, -1);
  blocked_.assign(n, 0);
  pieces_.clear();
}

void FallGrid::Build(MapData& map, std::vector<Entity*>& entities) {
  Reset(map.GetWidth(), map.GetHeight());
  entities.clear();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const MapCell& cell = map.cells[y][x];
      SetType(x, y, cell.type);
      // The border helper decides; it is only asked where a border stands
      // on one of the edges beside the cell's lower half, as nothing else
      // can close a step.
      uint8_t moves = 0;
      if (AnyBorderNear(map, x, y)) {
        engine::Vec2 c(static_cast<float>(x), static_cast<float>(y));
        if (BorderHelper::IsBlocked(c, engine::Vec2(c.x, c.y + 1))) moves |= kDown;
        if (BorderHelper::IsBlocked(c, engine::Vec2(c.x - 1, c.y + 1))) moves |= kDownLeft;
        if (BorderHelper::IsBlocked(c, engine::Vec2(c.x + 1, c.y + 1))) moves |= kDownRight;
        if (BorderHelper::IsBlocked(c, engine::Vec2(c.x - 1, c.y))) moves |= kLeft;
        if (BorderHelper::IsBlocked(c, engine::Vec2(c.x + 1, c.y))) moves |= kRight;
      }
      SetBlocked(x, y, moves);
      if (cell.occupant == nullptr) continue;
      FallPiece piece;
      auto* fall = cell.occupant->FindComponent<ComFall>();
      piece.fallEnabled = fall != nullptr && fall->fallEnabled;
      piece.slidesFreely = cell.occupant->GetConfigId() == PieceRules::kFalling;
      SetOccupant(x, y, AddPiece(piece));
      entities.push_back(cell.occupant);
    }
  }
}

int FallGrid::AddPiece(const FallPiece& piece) {
  pieces_.push_back(piece);
  return static_cast<int>(pieces_.size()) - 1;
}

bool FallGrid::Free(int x, int y) const {
  return Valid(x, y) && Type(x, y) == MapCell::kPlaceable && occupants_[Index(x, y)] < 0;
}

bool FallGrid::Fallable(int x, int y) const {
  int p = Occupant(x, y);
  return p >= 0 && pieces_[p].fallEnabled;
}

bool FallGrid::CanFall(int x, int y) const {
  return Fallable(x, y) && Free(x, y + 1) && !IsBlocked(x, y, kDown);
}

bool FallGrid::CanFallAbove(int x, int y) const {
  for (int row = y; row >= 0; --row) {
    if (!Valid(x, row)) return false;
    int type = Type(x, row);
    int p = occupants_[Index(x, row)];
    if (p >= 0) return pieces_[p].fallEnabled;
    if (type == MapCell::kEmission) return true;
    // A block, or a hole in the board: nothing passes through it.
    if (type != MapCell::kPlaceable) return false;
    // The cell above must be able to hand its piece down into this one.
    if (row == 0 || IsBlocked(x, row - 1, kDown)) return false;
  }
  return false;
}
