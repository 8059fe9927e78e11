/*
 * Runs a bullet's flight on engine actions. Start emits the trail particles on the owner; FlyTo
 * turns it, moves it for the time FlightTime gives and grows it to full size. The end of the move
 * calls OnArrived, which hands the trails to the parent, emits the hit effects and then notifies
 * arrivalCallback. Without an owner these steps do nothing.
 */
#include "entity/ComBulletFly.h"

#include <cmath>
#include <vector>

#include "engine/Action.h"
#include "engine/ParticleSystem.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

float ComBulletFly::RotationToward(const engine::Vec2& from, const engine::Vec2& to) {
  // A target straight to the right gives 0. One straight above gives atan2 = 90 degrees, so -90, a
  // quarter turn anticlockwise.
  return -std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg;
}

float ComBulletFly::FlightTime(float distance, float speedPerSecond) {
  // The negated comparison also catches a NaN speed. Otherwise 300 points at 600 per second take
  // 0.5 seconds.
  if (!(speedPerSecond > 0.f) || !std::isfinite(distance)) return 0.f;
  return distance / speedPerSecond;
}

void ComBulletFly::Start() {
  if (owner_ == nullptr) return;
  if (auto* particles = owner_->FindComponent<ComEffectParticle>()) {
    particles->SetTargetNode(owner_);
    particles->placement = [](engine::Node* node) {
      // FREE leaves emitted particles where they are while the bullet moves on, which draws the
      // trail.
      if (auto* system = dynamic_cast<engine::ParticleSystem*>(node))
        system->setPositionType(engine::ParticleSystem::PositionType::FREE);
      node->setPosition(0.f, 0.f);
    };
    particles->Emit("Fly");
    particles->Emit("Start");
  }
}

void ComBulletFly::FlyTo(const engine::Vec2& target, int movementType) {
  if (owner_ == nullptr) return;
  Entity* bullet = owner_;
  const engine::Vec2 from = bullet->getPosition();
  if (rotateToTarget) bullet->setRotation(RotationToward(from, target));
  const float duration = FlightTime(from.distance(target), speed);

  engine::FiniteTimeAction* move = nullptr;
  if (movementType == kCurve) {
    engine::BezierConfig bezier;
    // From (0, 0) to (300, 0) the control points are (50, 100) and (300, 100), so the bullet rises
    // and comes down on the target from above.
    bezier.controlPoint_1 = engine::Vec2(from.x + 50.f, from.y + 100.f);
    bezier.controlPoint_2 = engine::Vec2(target.x, target.y + 100.f);
    bezier.endPosition = target;
    move = engine::BezierTo::create(duration, bezier);
  } else {
    move = engine::MoveTo::create(duration, target);
  }
  auto* flight = engine::Sequence::create(move, engine::CallFunc::create([this] { OnArrived(); }));
  flight->setTag(kFlyActionTag);
  // A new FlyTo replaces a flight under way, whose arrival then never fires. This must come before
  // runAction, as the new flight carries the same tag.
  bullet->stopActionByTag(kFlyActionTag);
  bullet->runAction(flight);
  bullet->setScale(0.5f);
  // Growth takes the first quarter of the flight: a 1 second flight reaches full size after 0.25
  // seconds.
  bullet->runAction(engine::ScaleTo::create(duration / 4.f, 1.f));
}

void ComBulletFly::OnArrived() {
  Entity* bullet = owner_;
  if (bullet == nullptr) return;
  engine::Node* parent = bullet->getParent();
  if (parent != nullptr) {
    // Collected first, because moving a trail out changes the child list being walked.
    std::vector<engine::ParticleSystem*> trails;
    for (engine::Node* child : bullet->getChildren())
      if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) trails.push_back(system);
    for (engine::ParticleSystem* system : trails) {
      // Holds the system between leaving the bullet and joining the parent, when no child list
      // does.
      engine::RefPtr<engine::ParticleSystem> keep(system);
      const engine::Vec2 world = bullet->convertToWorldSpace(system->getPosition());
      system->removeFromParentAndCleanup(false);
      parent->addChild(system, 10000);
      // The same world point in the parent's space, so the trail does not jump.
      system->setPosition(parent->convertToNodeSpace(world));
      system->setAutoRemoveOnFinish(true);
      // Stops new particles only; the live ones play out, then the system removes itself.
      system->stopSystem();
    }
  }
  // The trails were launched into the bullet itself; holding it as their
  // target after the flight would keep the bullet alive for ever.
  if (auto* particles = bullet->FindComponent<ComEffectParticle>()) particles->SetTargetNode(nullptr);
  if (auto* armatures = bullet->FindComponent<ComEffectArmature>()) {
    armatures->SetTargetNode(parent);
    armatures->Emit("Die");
    armatures->SetTargetNode(nullptr);  // the parent is where they go anyway; do not hold it
  }
  // Called last, when the trails and hit effects have already left the bullet.
  if (arrivalCallback) arrivalCallback(this, nullptr);
}
