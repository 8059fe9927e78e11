/*
 * Stores a circle, centred in the owner's space, for hit tests on world points.
 */
#pragma once
// A circle around the entity for touch hits; strictly inside counts.
#include "engine/Types.h"
#include "entity/Entity.h"

class ComBoundingCircle : public Component {
 public:
  void SetCenterPosition(const engine::Vec2& center) { center_ = center; }
  // Without an argument this reads the centre, just as GetCenterPosition does.
  const engine::Vec2& SetCenterPosition() const { return center_; }
  const engine::Vec2& GetCenterPosition() const { return center_; }
  void SetRadius(float r) {
    radius_ = r;
    // IsCollision reads only the square, so both must change together.
    radiusSquared_ = r * r;
  }
  float GetRadius() const { return radius_; }
  bool IsCollision(const engine::Vec2& worldPoint) const;

 private:
  engine::Vec2 center_;
  float radius_ = 0.f;
  float radiusSquared_ = 0.f;
};
