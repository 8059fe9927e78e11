#pragma once
// Rising numbers for collected things: a board entity lifted with its count
// beside it, or an item icon with "X n" that floats up and fades.
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class Entity;

class MovementCollect {
 public:
  // Returns the container that rises (null when there is nothing to lift).
  static engine::Node* RiseEntity(Entity* entity, int n);
  static engine::Node* Rise(engine::Node* node, engine::Sprite* sprite, const engine::Vec2& position, int n);
  // The sprite comes from the Sprite table; null when the id has no row.
  static engine::Node* Rise(engine::Node* node, const std::string& spriteId, const engine::Vec2& position, int n);
};
