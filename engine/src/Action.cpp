/*
 * Changes nodes over time: startWithTarget() records the node and its starting values, step(dt)
 * turns elapsed time into progress, normally 0 to 1, and update(t) applies it. stop() clears
 * target_, so a null target_ means the action is not running. Sequences, spawns, repeats and eases
 * call a child's update() directly, while RepeatForever and Speed call its step(). A child can
 * stop its own container, so containers that go on to another child or round look at target_ again
 * first. Factories return autoreleased objects, so a container retains what it wraps and releases
 * it in its destructor.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// In seconds: an interval with no more than about this much left counts as finished.
constexpr float kTimeEpsilon = 1e-5f;

// nothrow allocation + init + autorelease for the factories below.
template <class T, class Init>
T* make(Init&& init) {
  T* a = new (std::nothrow) T();
  if (a == nullptr) return nullptr;
  if (!init(a)) {
    // The object has not reached the autorelease pool yet, so it is deleted directly. Its
    // destructor then runs on a half-initialised action, which is why the wrappers' destructors
    // test inner_ for null.
    delete a;
    return nullptr;
  }
  a->autorelease();
  return a;
}

// Rounds to nearest, so 0 to 255 at t = 0.5 gives 128. The clamp matters because an ease can pass
// t outside 0..1: at t = 1.1 the raw value is 280.5, which would wrap in a byte instead of staying
// at 255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  float v = from + (static_cast<float>(to) - from) * t;
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Cubic Bezier for one coordinate, from a to d with b and c as control points. The four weights
// add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

}  // namespace

// -------------------------------------------------------------------- bases

bool Action::isDone() const { return true; }
// stop() clears target_ only, so originalTarget_ still names the node afterwards.
void Action::startWithTarget(Node* target) { originalTarget_ = target_ = target; }
void Action::stop() { target_ = nullptr; }
void Action::step(float dt) { (void)dt; }
void Action::update(float t) { (void)t; }

// A negative duration becomes 0, and a zero duration completes on the first step.
bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.f, duration);
  elapsed_ = 0.f;
  done_ = false;
  return true;
}

bool ActionInterval::isDone() const { return done_; }

// Resetting the clock here is what lets Repeat and RepeatForever start the same object again for
// each round.
void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.f;
  done_ = false;
}

// Progress is elapsed over duration: after 0.5 s of a 2 s action, update() gets 0.25. The last
// step passes exactly 1, however far the frame ran over, and elapsed_ keeps the excess for
// RepeatForever to read.
void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // Frame times add up in float: sixty frames of 1/60 s end a 1 s action.
  float t = (duration_ > 0.f && elapsed_ + kTimeEpsilon < duration_) ? elapsed_ / duration_ : 1.f;
  // Set before update(), so code called from the update already sees isDone() as true.
  if (t >= 1.f) done_ = true;
  // Elapsed time can go negative when Speed passes on a negative factor; progress then stays at 0.
  update(std::max(0.f, t));
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

// The frame time is irrelevant: the whole effect happens in one update. Containers call update()
// directly and so leave done_ alone.
void ActionInstant::step(float dt) {
  (void)dt;
  done_ = true;
  update(1.f);
}

// ------------------------------------------------------------------ move

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return make<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}
bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
  delta_ = delta;
  return ActionInterval::initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // previous_ is the position this action last wrote; any difference from it at the next update is
  // someone else's move.
  start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Moves made by others meanwhile (another MoveBy, the game) add up.
  Vec2 current = target_->getPosition();
  // Shifts the start by the foreign move. With start 0 and delta 100, t = 0.5 writes 50; if the
  // game then puts the node at 60, start becomes 10 and t = 0.6 writes 70.
  start_ += current - previous_;
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return make<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
  end_ = position;
  // The delta stays zero for now, since it depends on where the node is when the action starts.
  return MoveBy::initWithDuration(duration, Vec2());
}
// The delta is worked out anew at every start, so a repeated MoveTo heads for the same end from
// wherever the node is by then. MoveBy's update() does the rest.
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}
// Copies the absolute end; delta_ only fits the position of the last start.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// ----------------------------------------------------------------- scale

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return make<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}
bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return ActionInterval::initWithDuration(duration);
}
// Reads the current scale at start, not at creation, so the action continues from whatever ran
// before it.
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return make<ScaleBy>([&](ScaleBy* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}
// Here endX_ and endY_ are factors, so the deltas set by ScaleTo are replaced. A scale of 2 with
// factor 1.5 gives delta 2 * 1.5 - 2 = 1 and ends at 3. ScaleTo's update() works unchanged on
// these deltas.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  deltaX_ = startX_ * endX_ - startX_;
  deltaY_ = startY_ * endY_ - startY_;
}
ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

// ---------------------------------------------------------------- rotate

RotateTo* RotateTo::create(float duration, float degrees) {
  return make<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, degrees); });
}
bool RotateTo::initWithDuration(float duration, float degrees) {
  end_ = degrees;
  return ActionInterval::initWithDuration(duration);
}
// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so the
// node ends at 370, the same angle as 10. A difference of exactly 180 either way is kept as it is.
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Drops whole turns but keeps the sign, so a node at 725 degrees is written as 5 from the first
  // update on.
  start_ = std::fmod(target->getRotation(), 360.f);
  diff_ = std::fmod(end_ - start_, 360.f);
  if (diff_ > 180.f) diff_ -= 360.f;
  if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return make<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, deltaDegrees); });
}
bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
  delta_ = deltaDegrees;
  return ActionInterval::initWithDuration(duration);
}
// The rotation is not reduced to one turn, so a delta of 720 really spins the node twice.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}
void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

// ------------------------------------------------------------ fade, tint

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return make<FadeTo>([&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}
bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
  to_ = opacity;
  return ActionInterval::initWithDuration(duration);
}
// Fades from the node's opacity at start. FadeIn and FadeOut inherit this, so FadeIn on an already
// opaque node changes nothing visible.
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
  return make<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeOut* FadeOut::create(float duration) {
  return make<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}
FadeOut* FadeOut::clone() const { return create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return create(duration, Color3B(r, g, b));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
  return make<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, color); });
}
bool TintTo::initWithDuration(float duration, const Color3B& color) {
  to_ = color;
  return ActionInterval::initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(float t) {
  if (target_)
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}
TintTo* TintTo::clone() const { return create(duration_, to_); }

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  return make<TintBy>([&](TintBy* a) { return a->initWithDuration(duration, dr, dg, db); });
}
// The deltas are signed, so a channel can be darkened as well as brightened.
bool TintBy::initWithDuration(float duration, int16_t dr, int16_t dg, int16_t db) {
  dr_ = dr;
  dg_ = dg;
  db_ = db;
  return ActionInterval::initWithDuration(duration);
}
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintBy::update(float t) {
  if (!target_) return;
  // Clamps after adding: a channel at 200 with delta 100 reaches 250 at t = 0.5 and stays at 255
  // from there on.
  auto ch = [t](uint8_t from, int16_t d) {
    return static_cast<uint8_t>(std::clamp(std::lround(from + d * t), 0L, 255L));
  };
  target_->setColor(Color3B(ch(from_.r, dr_), ch(from_.g, dg_), ch(from_.b, db_)));
}
TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

// ---------------------------------------------------------- delay, blink

DelayTime* DelayTime::create(float duration) {
  return make<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}
// Has no effect on the node; only its duration counts, as a gap inside a Sequence.
void DelayTime::update(float t) { (void)t; }
DelayTime* DelayTime::clone() const { return create(duration_); }

Blink* Blink::create(float duration, int blinks) {
  return make<Blink>([&](Blink* a) { return a->initWithDuration(duration, blinks); });
}
bool Blink::initWithDuration(float duration, int blinks) {
  // At least one blink, since update() divides by this count.
  blinks_ = std::max(1, blinks);
  return ActionInterval::initWithDuration(duration);
}
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}
// Each blink hides the node for the first half of its slice and shows it for the second. With two
// blinks a slice is 0.5, so t = 0.1 is hidden and t = 0.3 is visible.
void Blink::update(float t) {
  if (!target_) return;
  if (t >= 1.f) {
    // A node that was hidden before the blink ends hidden again.
    target_->setVisible(originalVisible_);
    return;
  }
  float slice = 1.f / blinks_;
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2.f);
}
void Blink::stop() {
  // An interrupted blink must not leave the node hidden. This has to come before the base stop(),
  // which clears target_.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}
Blink* Blink::clone() const { return create(duration_, blinks_); }

// ---------------------------------------------------------- bezier, jump

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return make<BezierBy>([&](BezierBy* a) { return a->initWithDuration(duration, config); });
}
bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
  config_ = config;
  return ActionInterval::initWithDuration(duration);
}
void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
// The curve is computed as an offset from the start, so its first point is 0. As in MoveBy, moves
// made by others since the last update shift start_ and are kept.
void BezierBy::update(float t) {
  if (!target_) return;
  float x = bezierAt(0.f, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
  float y = bezierAt(0.f, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 p = start_ + Vec2(x, y);
  target_->setPosition(p);
  previous_ = p;
}
BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return make<BezierTo>([&](BezierTo* a) {
    // The caller's absolute points are kept apart, because startWithTarget() overwrites config_
    // with offsets and later starts and clones still need the originals.
    a->absolute_ = config;
    return a->initWithDuration(duration, config);
  });
}
// The base call has to come first, as it sets start_. With a start at x = 10, an end at x = 110
// becomes the offset 100 that BezierBy's update() expects.
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
  config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}
BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return make<JumpBy>([&](JumpBy* a) { return a->initWithDuration(duration, delta, height, jumps); });
}
bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
  delta_ = delta;
  height_ = height;
  // A count below 1 would leave no arc to follow, so it is raised to 1.
  jumps_ = std::max(1, jumps);
  return ActionInterval::initWithDuration(duration);
}
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
// Adds a parabola per jump to a straight move. The arc 4 * h * f * (1 - f) is 0 at both ends and h
// in the middle: with two jumps of height 50 and no vertical delta, t = 0.25 gives f = 0.5 and y =
// 50, and t = 0.5 gives f = 0 and y = 0.
void JumpBy::update(float t) {
  if (!target_) return;
  // From t = 1 on the arc is flat, so the node lands exactly on the delta and an overshooting ease
  // does not begin another jump.
  float frac = t >= 1.f ? 0.f : std::fmod(t * jumps_, 1.f);
  float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
  float x = delta_.x * t;
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 p = start_ + Vec2(x, y);
  target_->setPosition(p);
  previous_ = p;
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  return make<JumpTo>([&](JumpTo* a) {
    a->end_ = position;
    return a->initWithDuration(duration, Vec2(), height, jumps);
  });
}
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // Needs the start_ that the base call has just recorded; init passed a zero delta as a
  // placeholder.
  delta_ = end_ - start_;
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// -------------------------------------------------------------- sequence

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  return make<Sequence>([&](Sequence* a) { return a->initWithActions(actions); });
}

// Null entries are skipped, and an empty list gives a valid sequence of zero length. ends_ holds
// running totals: durations 1, 0 and 2 give ends 1, 1 and 3.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  // Sized once: a game makes thousands of short sequences.
  const size_t n = actions.size() - static_cast<size_t>(std::count(actions.begin(), actions.end(), nullptr));
  actions_.reserve(actions_.size() + n);
  ends_.reserve(ends_.size() + n);
  float total = 0.f;
  for (FiniteTimeAction* a : actions) {
    if (a == nullptr) continue;
    a->retain();
    actions_.push_back(a);
    total += a->getDuration();
    ends_.push_back(total);
  }
  states_.assign(actions_.size(), State::Idle);
  return ActionInterval::initWithDuration(total);
}

Sequence::~Sequence() {
  for (auto* a : actions_) a->release();
}

// Children are not started here but when their turn comes in update(), so a MoveTo after a MoveBy
// measures from where the first one left the node.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  states_.assign(actions_.size(), State::Idle);
}

// Plays every child that the time has reached. With ends 1, 1 and 3 and t = 0.5, the time is 1.5:
// the first two children are started, updated with 1 and stopped, and the third gets (1.5 - 1) / 2
// = 0.25.
void Sequence::update(float t) {
  if (!target_) return;
  Node* target = target_;
  // At the end every remaining child is completed whatever the rounded times say, so no callback
  // at the tail is lost.
  bool finished = t >= 1.f;
  float time = std::max(0.f, t) * duration_;
  float begin = 0.f;
  for (size_t i = 0; i < actions_.size(); ++i) {
    float end = ends_[i];
    if (states_[i] == State::Done) {
      begin = end;
      continue;
    }
    // An ease can move time backwards. Finished children are not replayed then, and a child whose
    // begin lies ahead is left as it is.
    if (!finished && time < begin) break;
    FiniteTimeAction* a = actions_[i];
    if (states_[i] == State::Idle) {
      a->startWithTarget(target);
      states_[i] = State::Running;
    }
    // Time past this action's end flows on into the next one.
    bool completes = finished || time >= end;
    float span = end - begin;
    float local = completes ? 1.f : (span > 0.f ? (time - begin) / span : 1.f);
    a->update(local);
    if (!target_) return;  // stopped from inside (RemoveSelf, stopAllActions)
    if (!completes) break;
    // Marked before the call, so a Sequence::stop() triggered from within it does not stop this
    // child a second time.
    states_[i] = State::Done;
    a->stop();
    if (!target_) return;
    begin = end;
  }
}

// Stops only a child that is under way; finished ones have had their stop() and waiting ones were
// never started.
void Sequence::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (states_[i] == State::Running) {
      states_[i] = State::Done;
      actions_[i]->stop();
    }
  }
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* a : actions_) copies.push_back(a->clone());
  // createWithVector() would silently drop a null, so a child that cannot be copied makes the
  // whole clone fail instead of losing a step.
  if (std::find(copies.begin(), copies.end(), nullptr) != copies.end()) return nullptr;
  return createWithVector(copies);
}

// ----------------------------------------------------------------- spawn

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  return make<Spawn>([&](Spawn* a) { return a->initWithActions(actions); });
}

// Runs as long as the longest child; null entries are skipped.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  actions_.reserve(actions_.size() + actions.size() -
                   static_cast<size_t>(std::count(actions.begin(), actions.end(), nullptr)));
  float longest = 0.f;
  for (FiniteTimeAction* a : actions) {
    if (a == nullptr) continue;
    a->retain();
    actions_.push_back(a);
    longest = std::max(longest, a->getDuration());
  }
  done_.assign(actions_.size(), false);
  return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
  for (auto* a : actions_) a->release();
}

// Unlike a Sequence, all children start at once and so read the node's state before any of them
// has changed it through update().
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_.assign(actions_.size(), false);
  for (auto* a : actions_) a->startWithTarget(target);
}

// Each child gets progress on its own duration. With children of 1 s and 4 s, t = 0.5 is 2 s: the
// first gets 1 and is stopped, the second gets 0.5. Zero-length children finish on the first
// update.
void Spawn::update(float t) {
  if (!target_) return;
  float time = std::max(0.f, t) * duration_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (done_[i]) continue;
    float d = actions_[i]->getDuration();
    float local = (t >= 1.f || d <= 0.f) ? 1.f : std::min(1.f, time / d);
    actions_[i]->update(local);
    // The child may have stopped this spawn, and stop() has then already dealt with the others.
    if (!target_) return;
    if (local >= 1.f) {
      done_[i] = true;
      actions_[i]->stop();
      if (!target_) return;
    }
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!done_[i]) {
      // Flagged before the call, so a nested stop() passes over this child.
      done_[i] = true;
      actions_[i]->stop();
    }
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* a : actions_) copies.push_back(a->clone());
  // As in Sequence, one child without a copy fails the whole clone.
  if (std::find(copies.begin(), copies.end(), nullptr) != copies.end()) return nullptr;
  return createWithVector(copies);
}

// ---------------------------------------------------------------- repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return make<Repeat>([&](Repeat* a) { return a->initWithAction(action, times); });
}

// Zero rounds are refused, so create() returns null for them and the inner action is not retained.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
  if (action == nullptr || times == 0) return false;
  action->retain();
  inner_ = action;
  times_ = times;
  return ActionInterval::initWithDuration(action->getDuration() * times);
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
  innerRunning_ = true;
}

// Counts progress in rounds. With 3 rounds, t = 0.5 gives 1.5: one round is completed, the inner
// action restarts and gets 0.5. An inner action of zero length makes the whole duration zero, so a
// CallFunc repeated 3 times runs three times in the first step.
void Repeat::update(float t) {
  if (!target_) return;
  // At the end the count is taken exactly from times_, so rounding cannot leave the last round
  // open.
  double total = t >= 1.f ? static_cast<double>(times_) : std::max(0.0, static_cast<double>(t) * times_);
  unsigned int whole = std::min(times_, static_cast<unsigned int>(std::floor(total)));
  // A long frame may span several rounds: each one ends properly.
  while (completed_ < whole) {
    inner_->update(1.f);
    if (!target_) return;
    // Cleared before stop(), so a Repeat::stop() set off by that call leaves the inner action
    // alone.
    innerRunning_ = false;
    inner_->stop();
    if (!target_) return;
    ++completed_;
    // No restart after the last round, so the node keeps the state in which that round left it.
    if (completed_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
  if (completed_ < times_) inner_->update(static_cast<float>(total - completed_));
}

void Repeat::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

Repeat* Repeat::clone() const {
  // The inner action is copied too, since a running action holds its own target and progress and
  // cannot be shared.
  auto* c = inner_->clone();
  return c ? create(c, times_) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return make<RepeatForever>([&](RepeatForever* a) { return a->initWithAction(action); });
}

// Takes on the length of a single round. This action's own done_ is not set by its step(), so it
// runs until something stops it.
bool RepeatForever::initWithAction(ActionInterval* action) {
  if (action == nullptr) return false;
  action->retain();
  inner_ = action;
  return ActionInterval::initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// Drives the inner action by step(), because the excess time is needed. With a 0.5 s round and a
// 1.2 s frame, two rounds end and the third starts 0.2 s in. At most 1000 rounds are closed in one
// call.
void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  // Rounds a long frame completes are played out, with the time left over
  // carried into the next round.
  for (int guard = 0; target_ && inner_->isDone() && guard < 1000; ++guard) {
    // Must be read before the restart, which sets the elapsed time back to 0.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    // A zero-length round would never use up the time, so it runs once per step.
    if (inner_->getDuration() <= 0.f || over <= 0.f) break;
    inner_->step(over);
  }
}

void RepeatForever::stop() {
  // The inner action has no target if it was already stopped, for instance between rounds in
  // step().
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
  auto* c = inner_->clone();
  return c ? create(c) : nullptr;
}

// ----------------------------------------------------------------- speed

Speed* Speed::create(ActionInterval* action, float speed) {
  return make<Speed>([&](Speed* a) { return a->initWithAction(action, speed); });
}
bool Speed::initWithAction(ActionInterval* action, float speed) {
  if (action == nullptr) return false;
  action->retain();
  inner_ = action;
  speed_ = speed;
  return true;
}
Speed::~Speed() {
  if (inner_) inner_->release();
}
// Keeps no clock of its own; the inner action decides when it is done.
bool Speed::isDone() const { return inner_->isDone(); }
void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}
// Scales the time, not the progress: at speed 2 a 1 s action ends after 0.5 s.
void Speed::step(float dt) {
  if (target_) inner_->step(dt * speed_);
}
void Speed::stop() {
  if (inner_->getTarget()) inner_->stop();
  Action::stop();
}
Speed* Speed::clone() const {
  auto* c = inner_->clone();
  return c ? create(c, speed_) : nullptr;
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
  return make<TargetedAction>([&](TargetedAction* a) { return a->initWithTarget(target, action); });
}
bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
  if (target == nullptr || action == nullptr) return false;
  // The node need not be the one that runs this action, so it is kept alive here until the
  // destructor.
  target->retain();
  action->retain();
  forced_ = target;
  inner_ = action;
  return ActionInterval::initWithDuration(action->getDuration());
}
TargetedAction::~TargetedAction() {
  if (inner_) inner_->release();
  if (forced_) forced_->release();
}
// The node passed in only marks this action as running; the inner action works on forced_.
void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(forced_);
}
void TargetedAction::update(float t) {
  if (target_) inner_->update(t);
}
void TargetedAction::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}
// The copy acts on the same fixed node, whichever node runs it.
TargetedAction* TargetedAction::clone() const {
  auto* c = inner_->clone();
  return c ? create(forced_, c) : nullptr;
}

// ------------------------------------------------------------------ eases

bool ActionEase::initWithAction(ActionInterval* action) {
  if (action == nullptr) return false;
  action->retain();
  inner_ = action;
  return ActionInterval::initWithDuration(action->getDuration());
}
ActionEase::~ActionEase() {
  if (inner_) inner_->release();
}
void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}
void ActionEase::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}
// The inner action receives the curve's value as its progress, and its own elapsed time does not
// advance.
void ActionEase::update(float t) {
  if (!target_) return;
  // The ends are exact whatever rounding the curve has.
  inner_->update(t >= 1.f ? 1.f : (t <= 0.f ? 0.f : ease(t)));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
  rate_ = rate;
  return ActionEase::initWithAction(action);
}

// Defines create(), ease() and clone() for an ease without parameters. The expression is pasted
// into ease(), so it can use t, and clone() copies the inner action as well.
#define QM_DEFINE_EASE(Name, expr)                                                           \
  Name* Name::create(ActionInterval* action) {                                               \
    return make<Name>([&](Name* a) { return a->initWithAction(action); });                   \
  }                                                                                          \
  float Name::ease(float t) const { return (expr); }                                         \
  Name* Name::clone() const {                                                                \
    auto* c = inner_->clone();                                                               \
    return c ? create(c) : nullptr;                                                          \
  }

namespace {
// Sets how far the back curves overshoot: with this value EaseBackIn dips to about -0.1 near t =
// 0.42 before it rises to 1.
constexpr float kBack = 1.70158f;
// Two half-size back curves that meet at 0.5 when t = 0.5. The first dips to about -0.1 at t =
// 0.25, the second overshoots by as much at t = 0.75.
float backInOut(float t) {
  const float s = kBack * 1.525f;
  t *= 2.f;
  if (t < 1.f) return (t * t * ((s + 1.f) * t - s)) / 2.f;
  t -= 2.f;
  return (t * t * ((s + 1.f) * t + s)) / 2.f + 1.f;
}
// Four parabolas that each reach 1 where they meet, at t = 1/2.75, 2/2.75 and 2.5/2.75. Between
// those points the value drops to 0.75, then 0.9375, then 0.984375, so the constants have to be
// changed together.
float bounceOut(float t) {
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// Gives about 0.0005 instead of 0 at t = 0; ActionEase::update() replaces both ends with exact
// values.
float expoInOut(float t) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
  return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}
}  // namespace

QM_DEFINE_EASE(EaseSineIn, 1.f - std::cos(t * kPi / 2.f))
QM_DEFINE_EASE(EaseSineOut, std::sin(t * kPi / 2.f))
QM_DEFINE_EASE(EaseSineInOut, -0.5f * (std::cos(kPi * t) - 1.f))
QM_DEFINE_EASE(EaseExponentialIn, std::pow(2.f, 10.f * (t - 1.f)))
QM_DEFINE_EASE(EaseExponentialOut, 1.f - std::pow(2.f, -10.f * t))
QM_DEFINE_EASE(EaseExponentialInOut, expoInOut(t))
QM_DEFINE_EASE(EaseBackIn, t * t * ((kBack + 1.f) * t - kBack))
QM_DEFINE_EASE(EaseBackOut, (t - 1.f) * (t - 1.f) * ((kBack + 1.f) * (t - 1.f) + kBack) + 1.f)
QM_DEFINE_EASE(EaseBackInOut, backInOut(t))
QM_DEFINE_EASE(EaseBounceOut, bounceOut(t))
QM_DEFINE_EASE(EaseQuadraticActionIn, t * t)
QM_DEFINE_EASE(EaseQuadraticActionOut, -t * (t - 2.f))
#undef QM_DEFINE_EASE

#define QM_DEFINE_RATE_EASE(Name, expr)                                                      \
  Name* Name::create(ActionInterval* action, float rate) {                                   \
    return make<Name>([&](Name* a) { return a->initWithAction(action, rate); });             \
  }                                                                                          \
  float Name::ease(float t) const { return (expr); }                                         \
  Name* Name::clone() const {                                                                \
    auto* c = inner_->clone();                                                               \
    return c ? create(c, rate_) : nullptr;                                                   \
  }

namespace {
float rateInOut(float t, float rate) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(t, rate);
  return 1.f - 0.5f * std::pow(2.f - t, rate);
}
}  // namespace

QM_DEFINE_RATE_EASE(EaseIn, std::pow(t, rate_))
QM_DEFINE_RATE_EASE(EaseOut, std::pow(t, 1.f / rate_))
QM_DEFINE_RATE_EASE(EaseInOut, rateInOut(t, rate_))
#undef QM_DEFINE_RATE_EASE

// --------------------------------------------------------------- instant

CallFunc* CallFunc::create(std::function<void()> fn) {
  return make<CallFunc>([&](CallFunc* a) { return a->initWithFunction(std::move(fn)); });
}
bool CallFunc::initWithFunction(std::function<void()> fn) {
  fn_ = std::move(fn);
  return true;
}
void CallFunc::update(float t) {
  (void)t;
  // Calling an empty std::function would throw, so an action without one does nothing.
  if (fn_) fn_();
}
// The clone gets its own copy of the function: values it captured are copied, while captured
// pointers still refer to the same objects.
CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  return make<CallFuncN>([&](CallFuncN* a) { return a->initWithFunction(std::move(fn)); });
}
bool CallFuncN::initWithFunction(std::function<void(Node*)> fn) {
  fn_ = std::move(fn);
  return true;
}
void CallFuncN::update(float t) {
  (void)t;
  // Passes the node this action was started on, which inside a TargetedAction is the fixed node.
  if (fn_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }

Show* Show::create() {
  return make<Show>([](Show*) { return true; });
}
void Show::update(float t) {
  (void)t;
  if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() {
  return make<Hide>([](Hide*) { return true; });
}
void Hide::update(float t) {
  (void)t;
  if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

ToggleVisibility* ToggleVisibility::create() {
  return make<ToggleVisibility>([](ToggleVisibility*) { return true; });
}
void ToggleVisibility::update(float t) {
  (void)t;
  // Reads the state when it runs, so two toggles in a row cancel out.
  if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
  return make<RemoveSelf>([&](RemoveSelf* a) {
    a->cleanup_ = cleanup;
    return true;
  });
}
void RemoveSelf::update(float t) {
  (void)t;
  // Has to stay the last statement: the removal can stop this action and its container, after
  // which target_ is null.
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Place* Place::create(const Vec2& position) {
  return make<Place>([&](Place* a) {
    a->position_ = position;
    return true;
  });
}
void Place::update(float t) {
  (void)t;
  // Sets an absolute position at once. A MoveBy running on the same node sees the jump as a
  // foreign move and carries on from there.
  if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

}  // namespace engine
