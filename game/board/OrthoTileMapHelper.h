#pragma once
// Cell <-> position in a tile map's own node space. Row 0 is the top row;
// the map's origin is its bottom-left corner.
#include "engine/Types.h"

namespace engine {
class TMXTiledMap;
}

class OrthoTileMapHelper {
 public:
  static bool GetTileCenterPosition(engine::TMXTiledMap* tileMap, const engine::Vec2& cell, engine::Vec2& position);
  // Floors, so a point left of or below the map gets a negative column or a
  // row past the last one and is reported off the map. The out cell is
  // written even when the result is false.
  static bool GetTileCoord(engine::TMXTiledMap* tileMap, const engine::Vec2& position, engine::Vec2& cell);
  // The same arithmetic without a map node (map size in cells, tile size in points).
  static engine::Vec2 CellCenter(const engine::Size& mapSize, const engine::Size& tileSize, const engine::Vec2& cell);
  static bool CellAt(const engine::Size& mapSize, const engine::Size& tileSize, const engine::Vec2& position,
                     engine::Vec2& cell);
};
