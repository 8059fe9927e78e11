/*
 * Converts between board cells and points by way of the registered tile map. Cell to world goes
 * through the tile's centre in map space; world to cell takes the way back and then looks the cell
 * up in MapData.
 */
#include "board/MapInfoHelper.h"

#include "entity/MapData.h"
#include "board/OrthoTileMapHelper.h"
#include "engine/TMXTiledMap.h"
#include "entity/LevelSceneNodes.h"

engine::Vec2 MapInfoHelper::GetPositionInWorld(const engine::Vec2& cell) {
  engine::TMXTiledMap* map = LevelSceneNodes::GetTileMap();
  engine::Vec2 p;
  // On failure the untouched default point is returned before the map is dereferenced.
  if (!OrthoTileMapHelper::GetTileCenterPosition(map, cell, p)) return p;
  return map->convertToWorldSpace(p);
}

engine::Vec2 MapInfoHelper::GetPositionInLayerGame(const engine::Vec2& cell) {
  engine::TMXTiledMap* map = LevelSceneNodes::GetTileMap();
  engine::Vec2 world = GetPositionInWorld(cell);
  engine::Node* layer = LevelSceneNodes::GetLayer();
  if (layer == nullptr && map != nullptr) layer = map->getParent();
  // With neither a layer nor a map parent, the world position is returned unconverted.
  if (layer == nullptr) return world;
  return layer->convertToNodeSpace(world);
}

bool MapInfoHelper::GetCoord(const engine::Vec2& worldPoint, engine::Vec2& cell) {
  engine::TMXTiledMap* map = LevelSceneNodes::GetTileMap();
  if (map == nullptr) return false;
  return OrthoTileMapHelper::GetTileCoord(map, map->convertToNodeSpace(worldPoint), cell);
}

MapCell* MapInfoHelper::GetCellByPointInWorld(const engine::Vec2& worldPoint) {
  engine::Vec2 cell;
  // A point off the map yields null, so callers must check the result.
  if (!GetCoord(worldPoint, cell)) return nullptr;
  return MapData::GetInstance()->GetCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
}
