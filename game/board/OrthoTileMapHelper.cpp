/*
 * Converts between cells and points by plain tile-size arithmetic, flipping y because rows count
 * down from the top while positions grow upward. The two functions that take a map node only check
 * it for null, read its sizes and pass them on to the node-free pair.
 */
#include "board/OrthoTileMapHelper.h"

#include <cmath>

#include "engine/TMXTiledMap.h"

engine::Vec2 OrthoTileMapHelper::CellCenter(const engine::Size& mapSize, const engine::Size& tileSize,
                                            const engine::Vec2& cell) {
  // With 10 rows of 64 x 64 tiles, cell (2, 0) lands at x = 128 + 32 = 160 and y = 640 - 32 = 608.
  return engine::Vec2(tileSize.width * cell.x + tileSize.width * 0.5f,
                      (mapSize.height - cell.y) * tileSize.height - tileSize.height * 0.5f);
}

bool OrthoTileMapHelper::CellAt(const engine::Size& mapSize, const engine::Size& tileSize,
                                const engine::Vec2& position, engine::Vec2& cell) {
  // Keeps the divisions below from dividing by zero; the cell written here is off the map on both
  // axes.
  if (tileSize.width <= 0.f || tileSize.height <= 0.f) {
    cell = engine::Vec2(-1.f, -1.f);
    return false;
  }
  // Flooring (not truncation toward zero): -10 px is column -1, not 0.
  cell.x = std::floor(position.x / tileSize.width);
  // With 10 rows of 64, y = 608 floors to 9 and gives row 0, while y = 640 gives row -1, so the
  // top edge itself is already outside.
  cell.y = mapSize.height - std::floor(position.y / tileSize.height) - 1.f;
  return cell.x >= 0.f && cell.y >= 0.f && cell.x < mapSize.width && cell.y < mapSize.height;
}

bool OrthoTileMapHelper::GetTileCenterPosition(engine::TMXTiledMap* tileMap, const engine::Vec2& cell,
                                               engine::Vec2& position) {
  if (tileMap == nullptr) return false;
  position = CellCenter(tileMap->getMapSize(), tileMap->getTileSize(), cell);
  return true;
}

bool OrthoTileMapHelper::GetTileCoord(engine::TMXTiledMap* tileMap, const engine::Vec2& position,
                                      engine::Vec2& cell) {
  if (tileMap == nullptr) return false;
  return CellAt(tileMap->getMapSize(), tileMap->getTileSize(), position, cell);
}
