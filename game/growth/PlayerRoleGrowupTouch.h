#pragma once
// Tells a tap from a drag on the growth scene's pages: a touch that ends
// within 50 points of where it began is a tap at its end point.
#include <functional>

#include "engine/Types.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

class PlayerRoleGrowupTouch {
 public:
  static constexpr float kMaxTapDistanceSquared = 2500.f;

  std::function<void(const engine::Vec2& worldPoint)> onTap;
  // Asked when a touch begins; a touch begun while it says no is never a
  // tap (an open window above the pages).
  std::function<bool()> accepts;

  bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
  void OnTouchMoved(engine::Touch* touch, engine::Event* event);
  void OnTouchEnded(engine::Touch* touch, engine::Event* event);

  // The rule on plain points.
  bool Began(const engine::Vec2& at);
  void Ended(const engine::Vec2& at);

 private:
  engine::Vec2 down_;
};
