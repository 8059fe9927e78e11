/*
 * Tests a world point against the owner's circle using squared distances, which saves a square
 * root.
 */
#include "entity/ComBoundingCircle.h"

bool ComBoundingCircle::IsCollision(const engine::Vec2& worldPoint) const {
  if (owner_ == nullptr) return false;
  engine::Vec2 c = owner_->convertToWorldSpace(center_);
  return c.distanceSquared(worldPoint) < radiusSquared_;
}
