/*
 * Remembers where a touch began and compares its end with that point; movement in between is
 * ignored.
 */
#include "growth/PlayerRoleGrowupTouch.h"

#include "engine/Touch.h"

bool PlayerRoleGrowupTouch::OnTouchBegan(engine::Touch* touch, engine::Event*) {
  return touch != nullptr && Began(touch->getLocation());
}

void PlayerRoleGrowupTouch::OnTouchMoved(engine::Touch*, engine::Event*) {}

void PlayerRoleGrowupTouch::OnTouchEnded(engine::Touch* touch, engine::Event*) {
  if (touch != nullptr) Ended(touch->getLocation());
}

bool PlayerRoleGrowupTouch::Began(const engine::Vec2& at) {
  if (accepts && !accepts()) return false;
  down_ = at;
  return true;
}

void PlayerRoleGrowupTouch::Ended(const engine::Vec2& at) {
  const float dx = at.x - down_.x, dy = at.y - down_.y;
  // Squared lengths avoid a root. An offset of (30, 40) gives exactly 2500 and still counts as a
  // tap.
  if (dx * dx + dy * dy > kMaxTapDistanceSquared) return;
  if (onTap) onTap(at);
}
