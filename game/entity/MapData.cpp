/*
 * Builds the board grid and the lists drawn from it. Load and Reset both start with Rebuild, which
 * replaces the old cells with blank ones, then write the cell types and let IndexTypes collect
 * pointers to the placeable and emission cells. Those pointers reach into cells, so they hold only
 * until the next Rebuild, and a type changed later does not move a cell between the lists.
 */
#include "entity/MapData.h"

#include <string>

#include "engine/TMXTiledMap.h"

namespace {
int CellTypeFromText(const std::string& text) {
  // Exact names only: a different case or a stray blank is not board.
  if (text == "Placeable") return MapCell::kPlaceable;
  if (text == "Block") return MapCell::kBlock;
  if (text == "Emission") return MapCell::kEmission;
  return MapCell::kNone;
}
}  // namespace

void MapData::Rebuild(int width, int height) {
  // Emptied first, because the assign below destroys the cells these lists point at.
  placeables.clear();
  emissions.clear();
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  cells.assign(static_cast<size_t>(height_), std::vector<MapCell>(static_cast<size_t>(width_)));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      MapCell& c = cells[y][x];
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
    }
  }
  // A board 3 wide and 2 high gets 5 rows of 7 slots; cell (2, 1) sits at column 5, row 3.
  borders.assign(static_cast<size_t>(2 * height_ + 1), std::vector<Entity*>(static_cast<size_t>(2 * width_ + 1), nullptr));
}

void MapData::IndexTypes() {
  placeables.clear();
  emissions.clear();
  for (auto& row : cells) {
    for (auto& c : row) {
      if (c.type == MapCell::kPlaceable) placeables.push_back(&c);
      if (c.type == MapCell::kEmission) emissions.push_back(&c);
    }
  }
}

void MapData::Reset(int width, int height, const std::vector<int>& types) {
  Rebuild(width, height);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      size_t i = static_cast<size_t>(y * width_ + x);
      // On a board 4 wide, cell (1, 2) takes types[9]. Cells beyond the end of a short list stay
      // kNone, and surplus entries are ignored.
      if (i < types.size()) cells[y][x].type = types[i];
    }
  }
  IndexTypes();
}

void MapData::Load(engine::TMXTiledMap* tileMap) {
  if (tileMap == nullptr) {
    Rebuild(0, 0);
    return;
  }
  engine::Size size = tileMap->getMapSize();
  Rebuild(static_cast<int>(size.width), static_cast<int>(size.height));
  engine::TMXLayer* terrain = tileMap->getLayer("<Terrain>");
  // Rebuild has already emptied both lists, which is right for a grid of kNone cells.
  if (terrain == nullptr) return;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      uint32_t gid = terrain->getTileGIDAt(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
      if (gid == 0) continue;
      // Read in place: a copy of the tile's properties per cell cost more
      // than the rest of the walk.
      engine::Value* props = nullptr;
      if (!tileMap->getPropertiesForGID(gid, &props) || props->getType() != engine::Value::Type::MAP) continue;
      const engine::ValueMap& m = static_cast<const engine::Value*>(props)->asValueMap();
      auto it = m.find("Type");
      if (it == m.end()) continue;
      cells[y][x].type = CellTypeFromText(it->second.asString());
    }
  }
  IndexTypes();
}

MapCell* MapData::GetCell(int x, int y) {
  if (!IsInside(x, y)) return nullptr;
  return &cells[y][x];
}
