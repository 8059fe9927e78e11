#pragma once
// What role and enemy skill throws share: the flight node, the launch
// point and the hand-over of a board cell from a piece to the skill entity.
#include <functional>

#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

class SkillThrowHelper {
 public:
  // The node flights go into: the source's, else the running scene.
  static engine::Node* Sky(const std::function<engine::Node*()>& source);
  // Puts the skill entity into `sky` at the thrower's launch point.
  static void PlaceAtLaunchPoint(Entity* skill, Entity* thrower, engine::Node* sky);
  // The target's cell passes to the skill entity.
  static void TakeCell(Entity* skill, Entity* target);
  // The target's position in `node`'s space.
  static engine::Vec2 PositionIn(Entity* target, engine::Node* node);
  // The landed skill entity leaves the sky for the target's parent, at the
  // target's position and z order.
  static void Land(Entity* skill, Entity* target);
};
