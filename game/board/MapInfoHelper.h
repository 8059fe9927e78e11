#pragma once
// Cell <-> world and layer positions on the current level's board map
// (LevelSceneNodes::GetTileMap). Without a board map positions are (0, 0)
// and every point is off the map.
#include "engine/Types.h"

struct MapCell;

class MapInfoHelper {
 public:
  static engine::Vec2 GetPositionInWorld(const engine::Vec2& cell);
  // In the space of the elimination layer (the board map's parent when none is registered).
  static engine::Vec2 GetPositionInLayerGame(const engine::Vec2& cell);
  static bool GetCoord(const engine::Vec2& worldPoint, engine::Vec2& cell);
  static MapCell* GetCellByPointInWorld(const engine::Vec2& worldPoint);
};
