#pragma once
// Finders over the board. Ground entities are the occupants of MapData's
// cells; every result comes in the map's cell order (rows from the top,
// cells from the left), never in pointer order.
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"

class Entity;

class GameEntityFind {
 public:
  using Visitor = void (*)(Entity* entity, void* data);

  static void TraverseEntitiesOnGround(Visitor fn, void* data);
  static void FindEntitiesOnGround(std::vector<Entity*>& out);
  static void FindEntitiesOnGround(const std::string& configId, std::vector<Entity*>& out);
  static void FindEntitiesOnGround(const std::set<std::string>& configIds, std::vector<Entity*>& out);
  // The occupant of each listed cell that has one, each once, in cell order.
  static void FindEntitiesOnGround(const std::vector<engine::Vec2>& cells, std::vector<Entity*>& out);
  // Direct children of the level's surface node with that config id.
  static std::vector<Entity*> FindEntitiesOnSurfaceByConfigId(const std::string& configId);
  // The first ground entity whose bounding circle holds the world point.
  static Entity* HitEntityOnGroundTest(const engine::Vec2& worldPoint);
};
