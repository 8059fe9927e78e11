/*
 * An interval action that sets its node to a fresh random offset from the recorded start on each
 * update, and puts it back on stop.
 */
#include "app/Shake.h"

#include <new>

#include "common/GameRandom.h"
#include "engine/Node.h"

namespace {
// A uniform draw in [0, 1) from the cosmetic generator.
float Uniform() { return static_cast<float>(static_cast<double>(CosmeticRandom::Next()) / 2147483648.0); }
}  // namespace

Shake* Shake::create(float duration, float strength) { return createWithStrength(duration, strength, strength); }

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
  auto* shake = new (std::nothrow) Shake();
  if (!shake) return nullptr;
  if (!shake->initWithDuration(duration, strengthX, strengthY)) {
    delete shake;
    return nullptr;
  }
  shake->autorelease();
  return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  strengthX_ = strengthX;
  strengthY_ = strengthY;
  return true;
}

void Shake::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getPositionX();
  startY_ = target->getPositionY();
}

void Shake::update(float t) {
  auto* target = getTarget();
  if (!target) return;
  float r1 = Uniform();
  float r2 = Uniform();
  // r * 2 * s - s maps a draw onto the span from -s to s, and t scales it up: with strength 10, r1
  // = 0.75 and t = 0.5 the x offset is (15 - 10) * 0.5 = 2.5. Offsets count from the start, so
  // they do not add up over frames.
  target->setPosition(startX_ + (r1 * 2 * strengthX_ - strengthX_) * t, startY_ + (r2 * 2 * strengthY_ - strengthY_) * t);
}

void Shake::stop() {
  // Done before the base stop, while the target is still at hand.
  if (auto* target = getTarget()) target->setPosition(startX_, startY_);
  ActionInterval::stop();
}

// The start position is not copied; startWithTarget reads it anew.
Shake* Shake::clone() const { return createWithStrength(getDuration(), strengthX_, strengthY_); }
