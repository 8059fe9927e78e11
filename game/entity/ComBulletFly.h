#pragma once
// A bullet's one flight: trail effects at the start, a straight or curved
// move toward the aim point at its speed, hit effects and the arrival call.
#include <functional>

#include "engine/Types.h"
#include "entity/Entity.h"

class ComBulletFly : public Component {
 public:
  enum MovementType { kStraight = 0, kCurve = 1 };
  using Callback = std::function<void(void* sender, void* data)>;

  // Launches the "Fly" and "Start" particles on the bullet itself.
  void Start();
  void FlyTo(const engine::Vec2& target, int movementType);
  // Leaves the trails behind in the bullet's parent, bursts "Die" there and
  // calls the arrival callback (sender: this, data: null).
  void OnArrived();

  // Facing of a bullet at from aiming at to: -atan2 in degrees (the engine
  // turns clockwise).
  static float RotationToward(const engine::Vec2& from, const engine::Vec2& to);
  // Seconds for the flight; a speed of 0 (or less) arrives at the next frame.
  static float FlightTime(float distance, float speed);

  float speed = 0.f;  // points per second
  bool rotateToTarget = true;
  Callback arrivalCallback;
  static constexpr int kFlyActionTag = 0xB011;
};
