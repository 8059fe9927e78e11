#pragma once
// The board grid of the current level: cells[y][x], the border grid
// (2h + 1 rows of 2w + 1 slots; cell (x, y) sits at column 2x + 1, row
// 2y + 1, its edges on the slots beside it) and the placeable and emission
// cells in reading order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "entity/MapCell.h"
#include "common/Singleton.h"

namespace engine {
class TMXTiledMap;
}
class Entity;

class MapData {
 public:
  static MapData* GetInstance() { return Singleton<MapData>::GetInstance(); }

  // Rebuilds everything from a board map's "<Terrain>" layer. A map without
  // that layer leaves a grid of type-0 cells of the map's size.
  void Load(engine::TMXTiledMap* tileMap);
  // Same, from a plain size and row-major cell types (tests, tools).
  void Reset(int width, int height, const std::vector<int>& types = {});

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Null outside the grid.
  MapCell* GetCell(int x, int y);
  MapCell* GetCell(float x, float y) { return GetCell(static_cast<int>(x), static_cast<int>(y)); }

  std::vector<std::vector<MapCell>> cells;
  std::vector<std::vector<Entity*>> borders;
  // Whether any of a border row's first n slots is set. Most boards have no
  // border: the row is folded into one word, four slots at a time, without a
  // test per slot.
  static bool AnySet(Entity* const* slots, size_t n) {
    uintptr_t any = 0;
    size_t c = 0;
    for (; c + 4 <= n; c += 4) {
      any |= reinterpret_cast<uintptr_t>(slots[c]) | reinterpret_cast<uintptr_t>(slots[c + 1]) |
             reinterpret_cast<uintptr_t>(slots[c + 2]) | reinterpret_cast<uintptr_t>(slots[c + 3]);
    }
    for (; c < n; ++c) any |= reinterpret_cast<uintptr_t>(slots[c]);
    return any != 0;
  }
  std::vector<MapCell*> placeables;
  std::vector<MapCell*> emissions;

 private:
  void Rebuild(int width, int height);
  void IndexTypes();
  int width_ = 0;
  int height_ = 0;
};
