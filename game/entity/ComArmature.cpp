/*
 * Plays an entity's armature clips by logical name, with a death state that overrides the rest.
 * The main player may be set before or after attachment; whichever comes second puts it under the
 * entity. Play translates the name, empties the queue, binds the movement callback and starts the
 * clip. The player's events come back to OnAnimFinished, which starts a waiting clip or, during
 * death, runs the end callback. Named plays are refused from PlayDying until ClearDying.
 */
#include "entity/ComArmature.h"

#include <deque>
#include <utility>
#include <vector>

#include "entity/AnimationPlayers.h"

struct ComArmature::Impl {
  ComArmature* self = nullptr;
  // A plain pointer; the reference SetArmatureMain adds to armatures keeps the player alive.
  engine::Armature* main = nullptr;
  engine::Armature* bound = nullptr;  // the player whose callback is ours
  Mapping mapping;
  // The same pairs in a list: a mapping holds a handful of clips, and a
  // piece plays one at every fall and touch, so comparing a few short
  // names beats hashing one.
  std::vector<std::pair<std::string, std::string>> clips;
  const std::string* Clip(const std::string& name) const {
    for (const auto& [logical, clip] : clips)
      if (logical == name) return &clip;
    return nullptr;
  }
  std::vector<engine::RefPtr<engine::Armature>> armatures;
  std::deque<std::pair<std::string, LoopType>> queue;
  bool dying = false;
  std::string dieMovement;
  std::function<void()> onDieEnd;

  // The callback captures this Impl, and a player may outlive it in the node tree, so it is
  // detached from every player held here.
  ~Impl() {
    for (auto& a : armatures) {
      if (a->getAnimation() != nullptr) a->getAnimation()->setMovementEventCallFunc(nullptr);
    }
  }

  // Nothing else sets the main player's callback, so binding it again to
  // the same player would only make a new copy of the same function.
  void Bind() {
    if (main == nullptr || main->getAnimation() == nullptr || bound == main) return;
    bound = main;
    main->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
          OnAnimFinished(type, id);
        });
  }

  void OnAnimFinished(engine::MovementEventType type, const std::string& id) {
    if (dying) {
      // The id test ignores events from a clip that the death clip cut short.
      if ((type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE) &&
          id == dieMovement) {
        // Moved out before the call, so it runs once even if the clip reports its end again, and
        // so the callback itself may call ClearDying or set a new one.
        std::function<void()> done = std::move(onDieEnd);
        onDieEnd = nullptr;
        if (done) done();
      }
      return;
    }
    // A LOOP_COMPLETE does not advance the queue, so a looping clip keeps the waiting ones back.
    if (type != engine::MovementEventType::COMPLETE || queue.empty()) return;
    auto next = queue.front();
    queue.pop_front();
    self->Play(next.first, next.second, false);
  }
};

ComArmature::ComArmature() : impl_(std::make_unique<Impl>()) { impl_->self = this; }
ComArmature::~ComArmature() = default;

void ComArmature::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  AddArmatures();
}

void ComArmature::SetArmatureMain(engine::Armature* armature) {
  impl_->main = armature;
  // Earlier players stay in the list when the main one is replaced, so the destructor can still
  // unbind them.
  if (armature != nullptr) impl_->armatures.emplace_back(armature);
  AddArmatures();
}

bool ComArmature::AddArmatures() {
  if (owner_ == nullptr || impl_->main == nullptr) return false;
  if (impl_->main->getParent() != owner_) {
    // No cleanup here, so actions and schedules on the player survive the move to its new parent.
    impl_->main->removeFromParentAndCleanup(false);
    owner_->addChild(impl_->main, 0);
  }
  return true;
}

engine::Armature* ComArmature::GetArmatureMain() const { return impl_->main; }
engine::Node* ComArmature::GetArmatureMainNode() const { return impl_->main; }
const ComArmature::Mapping& ComArmature::GetMapping() const { return impl_->mapping; }
void ComArmature::SetMapping(const Mapping& mapping) {
  impl_->mapping = mapping;
  // Clip searches this list and not the map, so both have to be replaced together.
  impl_->clips.assign(mapping.begin(), mapping.end());
}

// False can also mean the clip is already current and force is off: a second Play of "Fly" lets
// the first run on. The queue is emptied even then.
bool ComArmature::Play(const std::string& name, LoopType loop, bool force) {
  if (impl_->dying) return false;
  const std::string* clip = impl_->Clip(name);
  if (clip == nullptr) return false;
  impl_->queue.clear();
  impl_->Bind();
  return Play(impl_->main, *clip, loop, force);
}

// Ends where playing first and then the other would end, but starts only the second clip when both
// exist and differ, which saves starting one that would be replaced at once.
bool ComArmature::PlayThrough(const std::string& first, const std::string& then, LoopType loop) {
  engine::ArmatureAnimation* animation =
      impl_->main != nullptr && !impl_->dying ? impl_->main->getAnimation() : nullptr;
  const std::string* firstClip = animation != nullptr ? impl_->Clip(first) : nullptr;
  const std::string* thenClip = firstClip != nullptr ? impl_->Clip(then) : nullptr;
  if (thenClip != nullptr && *firstClip != *thenClip) {
    const engine::AnimationData* data = std::as_const(*animation).getAnimationData();
    const engine::MovementData* movement = data->getMovement(*thenClip);
    // With `first` playable, `then` always starts afresh (it is not current).
    if (movement != nullptr && data->getMovement(*firstClip) != nullptr) {
      impl_->queue.clear();
      impl_->Bind();
      animation->play(*movement, movement->durationTo, loop);
      return true;
    }
  }
  // Reached when a clip is missing, both names share one, or death is playing; each Play then
  // makes its own checks.
  Play(first, loop, false);
  return Play(then, loop, false);
}

// Starts nothing and checks nothing: the name is looked up when its turn comes, after the current
// clip reports COMPLETE.
bool ComArmature::AddAnimation(const std::string& name, LoopType loop) {
  impl_->queue.emplace_back(name, loop);
  return true;
}

size_t ComArmature::GetQueueSize() const { return impl_->queue.size(); }

// Takes the armature's own clip name and leaves mapping, queue and death state alone, which is why
// PlayDying can use it.
bool ComArmature::Play(engine::Armature* armature, const std::string& clip, LoopType loop, bool force) {
  if (armature == nullptr || armature->getAnimation() == nullptr) return false;
  engine::ArmatureAnimation* animation = armature->getAnimation();
  const engine::MovementData* movement = std::as_const(*animation).getAnimationData()->getMovement(clip);
  if (movement == nullptr) return false;
  if (!force && animation->getCurrentMovementID() == clip) return false;
  animation->play(*movement, movement->durationTo, loop);
  return true;
}

bool ComArmature::PlayDying(std::function<void()> onEnd) {
  static const std::string kDie = "Die";
  const std::string* clip = impl_->Clip(kDie);
  if (clip == nullptr || impl_->main == nullptr) return false;
  impl_->queue.clear();
  impl_->Bind();
  // Once, on this player only: the shared armature data keeps its flag.
  if (!Play(impl_->main, *clip, kLoopOnce, true)) return false;
  // Set only after the clip has started, so a failed attempt leaves normal playing possible.
  impl_->dying = true;
  impl_->dieMovement = *clip;
  impl_->onDieEnd = std::move(onEnd);
  return true;
}

bool ComArmature::IsPlayingDying() const { return impl_->dying; }

// Drops a pending end callback without calling it and starts no clip; the caller has to Play the
// next one.
void ComArmature::ClearDying() {
  impl_->dying = false;
  impl_->dieMovement.clear();
  impl_->onDieEnd = nullptr;
}
