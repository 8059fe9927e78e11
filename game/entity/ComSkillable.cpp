/*
 * Throws an entity along a Bezier arc with two action sequences that run side by side, one moving
 * it and one showing and scaling it. ThrowSkill records the throw in the shared Impl and gives
 * each sequence a guard. The second arrival, or a guard destroyed early, leads to Impl::Finish,
 * which drops the records and runs the callback. The closures hold Impl weakly, so a throw can
 * still finish after the component is gone, with a null sender.
 */
#include "entity/ComSkillable.h"

#include <map>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"

namespace {
constexpr float kThrowSpeed = 1500.f;  // points per second along the chord
}

// One throw. Both of its action sequences hold a Guard; the throw finishes
// at the second arrival, or - when the sequences are dropped before that -
// when the last guard goes, so the callback runs exactly once either way.
struct ThrowState {
  int arrivals = 0;
  bool finished = false;
  ComSkillable::Callback callback;
  Entity* entity = nullptr;  // not owned; only passed on
};

struct ComSkillable::Impl {
  ComSkillable* self = nullptr;
  int nextId = 1;
  std::map<int, std::shared_ptr<ThrowState>> inFlight;
  std::map<Entity*, int> byEntity;  // the live throw of each entity

  static void Finish(const std::weak_ptr<Impl>& weak, int id, std::shared_ptr<ThrowState> state) {
    if (state->finished) return;
    // Set before the callback runs, so a guard that dies later, or a finish already queued,
    // returns at the check above.
    state->finished = true;
    void* sender = nullptr;
    if (auto impl = weak.lock()) {
      impl->inFlight.erase(id);
      auto it = impl->byEntity.find(state->entity);
      // The entry goes only if it still names this throw; a late finish must not drop the record
      // of a newer one.
      if (it != impl->byEntity.end() && it->second == id) impl->byEntity.erase(it);
      sender = impl->self;
    }
    // Runs last, once both maps are up to date, so the callback may throw the same entity again.
    ComSkillable::Callback cb = std::move(state->callback);
    if (cb) cb(sender, state->entity);
  }
};

namespace {
struct Guard {
  Guard(std::weak_ptr<ComSkillable::Impl> i, int throwId, std::shared_ptr<ThrowState> s)
      : impl(std::move(i)), id(throwId), state(std::move(s)) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  std::weak_ptr<ComSkillable::Impl> impl;
  int id = 0;
  std::shared_ptr<ThrowState> state;
  ~Guard() {
    if (state->finished) return;
    // Cut short: finish on the next frame, outside the action cleanup that
    // is dropping this guard.
    auto weak = impl;
    // The lambda runs after this guard is destroyed, so it takes copies and not the members.
    auto s = state;
    int throwId = id;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [weak, throwId, s] { ComSkillable::Impl::Finish(weak, throwId, s); });
  }
};
}  // namespace

ComSkillable::ComSkillable() : impl_(std::make_shared<Impl>()) { impl_->self = this; }
ComSkillable::~ComSkillable() { impl_->self = nullptr; }

size_t ComSkillable::GetThrowsInFlight() const { return impl_->inFlight.size(); }

// From (0,0) to (1000,0) the controls are (300,300) and (1000,50). The straight line from control1
// to the target is about 762 points, which at 1500 per second gives 0.51 s, and the peak scale is
// 300 / 1000 + 1 = 1.3.
ComSkillable::Arc ComSkillable::ArcFor(const engine::Vec2& s, const engine::Vec2& t) {
  Arc arc;
  arc.control1 = engine::Vec2(s.x + (t.x - s.x) * 0.3f, s.y + 300.f);
  arc.control2 = engine::Vec2(t.x, t.y + 50.f);
  arc.end = t;
  arc.duration = arc.control1.distance(t) / kThrowSpeed;
  arc.peakScale = (arc.control1.y - t.y) / 1000.f + 1.f;
  return arc;
}

void ComSkillable::ThrowSkill(Entity* entity, const engine::Vec2& target, Callback callback) {
  if (auto* audio = owner_ != nullptr ? owner_->FindComponent<ComAudioEvent>() : nullptr) audio->Play("ReleaseSkill");
  if (entity == nullptr) {
    if (callback) callback(this, nullptr);
    return;
  }
  // A second throw of the same entity replaces the first, which finishes.
  entity->stopActionByTag(kThrowActionTag);
  auto previous = impl_->byEntity.find(entity);
  if (previous != impl_->byEntity.end()) {
    auto it = impl_->inFlight.find(previous->second);
    // Finishing here runs the old callback before the new throw is recorded. Finish takes the id
    // and state by value, because it erases the map entries they are read from.
    if (it != impl_->inFlight.end()) Impl::Finish(impl_, previous->second, it->second);
  }

  Arc arc = ArcFor(entity->getPosition(), target);
  int id = impl_->nextId++;
  auto state = std::make_shared<ThrowState>();
  state->callback = std::move(callback);
  state->entity = entity;
  impl_->inFlight[id] = state;
  impl_->byEntity[entity] = id;

  std::weak_ptr<Impl> weak = impl_;
  auto arrive = [weak, id, state] {
    if (state->finished) return;
    if (++state->arrivals >= 2) Impl::Finish(weak, id, state);
  };
  // Both callbacks of the move share one guard, so it lives as long as the sequence does.
  auto moveGuard = std::make_shared<Guard>(weak, id, state);
  auto scaleGuard = std::make_shared<Guard>(weak, id, state);

  engine::BezierConfig bezier;
  bezier.controlPoint_1 = arc.control1;
  bezier.controlPoint_2 = arc.control2;
  bezier.endPosition = arc.end;
  auto* move = engine::Sequence::create(
      engine::DelayTime::create(launchDelay), engine::EaseSineIn::create(engine::BezierTo::create(arc.duration, bezier)),
      engine::CallFunc::create([entity, moveGuard] {
        if (auto* armature = entity->FindComponent<ComArmature>()) armature->Play("Ground", ComArmature::kLoopDefault, true);
      }),
      engine::CallFunc::create([arrive, moveGuard] { arrive(); }));
  move->setTag(kThrowActionTag);

  // Hidden at half size through the launch delay; Show reveals it as the flight starts. The two
  // scalings take 0.8 and 0.2 of the arc's duration, so this sequence is as long as the move. Keep
  // them equal: a sequence that ends early drops its guard, which would finish the throw while the
  // other still runs.
  entity->setVisible(false);
  entity->setScale(0.5f);
  auto* scale = engine::Sequence::create(
      engine::DelayTime::create(launchDelay), engine::Show::create(),
      engine::EaseSineIn::create(engine::ScaleTo::create(arc.duration * 0.8f, arc.peakScale)),
      engine::EaseSineOut::create(engine::ScaleTo::create(arc.duration * 0.2f, 1.f)),
      engine::CallFunc::create([arrive, scaleGuard] { arrive(); }));
  scale->setTag(kThrowActionTag);

  entity->runAction(move);
  entity->runAction(scale);
}
