#pragma once
// Shows part of a sprite: a radial sweep or a bar.
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { RADIAL, BAR };
  static ProgressTimer* create(Sprite* sprite);
  using Node::init;
  bool init(Sprite* sprite);

  Sprite* getSprite() const { return sprite_.get(); }
  void setSprite(Sprite* sprite);
  Type getType() const { return type_; }
  void setType(Type t) { type_ = t; }
  // Clamped to 0..100.
  void setPercentage(float percent);
  float getPercentage() const { return percent_; }
  // Radial: counter-clockwise instead of clockwise.
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }
  // Radial centre / bar start point, in 0..1 of the sprite.
  void setMidpoint(const Vec2& p) { midpoint_ = p; }
  const Vec2& getMidpoint() const { return midpoint_; }
  // Bar: which axes shrink (1, 0) horizontal, (0, 1) vertical.
  void setBarChangeRate(const Vec2& r) { barChangeRate_ = r; }
  const Vec2& getBarChangeRate() const { return barChangeRate_; }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::RADIAL;
  float percent_ = 0.f;
  bool reverse_ = false;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.f, 1.f};
};

}  // namespace engine
