#pragma once
// A rectangle around the entity: a fixed one from the table, and the world
// box of what it draws. Both queries fill the same result rectangle, so a
// caller copies it before the next query.
#include "engine/Types.h"
#include "entity/Entity.h"

class ComBoundingRect : public Component {
 public:
  const engine::Rect& GetFixedRectInWorldSpace();
  const engine::Rect& GetShowRect();
  static void GetBoundingBoxWithScale(engine::Node* node, engine::Rect& out, const engine::Vec2& scale);

  engine::Size size;
  engine::Vec2 centerPosition;
  engine::Rect result;
};
