#include "engine/Armature.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
constexpr double kFrameEpsilon = 1e-4;
constexpr float kFramesPerSecond = 60.f;
std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// ------------------------------------------------------------ data manager

ArmatureDataManager* ArmatureDataManager::getInstance() {
  static ArmatureDataManager* m = new ArmatureDataManager();
  return m;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
  auto* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(descriptionPathFor(path, ".armature.xml"));
  if (full.empty()) full = fu->fullPathForFilename(path);
  std::string text, error;
  std::vector<ArmatureData> list;
  if (full.empty() || !fu->readFile(full, text)) {
    logError("armature", "missing armature description for " + path);
    return false;
  }
  if (!parseArmatureFile(text, dirOf(full), list, error)) {
    logError("armature", full + ": " + error);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  auto& names = files_[full];
  for (auto& a : list) {
    std::string name = a.name;  // the right side of the assignment is evaluated first
    names.push_back(name);
    armatures_[name] = std::make_shared<const ArmatureData>(std::move(a));
  }
  return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
  auto* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(descriptionPathFor(path, ".armature.xml"));
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(full);
  if (it == files_.end()) return;
  for (auto& n : it->second) armatures_.erase(n);
  files_.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (auto& [n, d] : armatures_) out.push_back(n);
  return out;
}

void ArmatureDataManager::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  armatures_.clear();
  files_.clear();
}

// -------------------------------------------------------- animation data

MovementData* AnimationData::getMovement(const std::string& name) {
  for (auto& m : movements())
    if (m.name == name) return &m;
  return nullptr;
}

const MovementData* AnimationData::getMovement(const std::string& name) const {
  for (auto& m : movements())
    if (m.name == name) return &m;
  return nullptr;
}

std::vector<std::string> AnimationData::getMovementNames() const {
  std::vector<std::string> out;
  for (auto& m : movements()) out.push_back(m.name);
  return out;
}

// -------------------------------------------------------------- animation

bool ArmatureAnimation::init(Armature* owner, const ArmatureData& data) {
  owner_ = owner;
  data_.movements() = data.movements;
  ownerHoldsData_ = false;
  currentBase_ = nullptr;
  return true;
}

bool ArmatureAnimation::init(Armature* owner, const std::shared_ptr<const ArmatureData>& data) {
  if (!data) return false;
  owner_ = owner;
  data_.share(std::shared_ptr<const std::vector<MovementData>>(data, &data->movements));
  // An armature keeps the description it hands here for as long as it lives.
  ownerHoldsData_ = owner != nullptr && &owner->getArmatureData() == data.get();
  currentBase_ = nullptr;
  return true;
}

const MovementData* ArmatureAnimation::findCurrentMovement() const {
  const std::vector<MovementData>& ms = data_.movements();
  for (size_t i = 0; i < ms.size(); ++i) {
    if (ms[i].name == current_) {
      currentIndex_ = i;
      currentBase_ = ms.data();
      return &ms[i];
    }
  }
  return nullptr;
}

bool ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
  const MovementData* m = std::as_const(data_).getMovement(movement);  // reading keeps the movements shared
  if (!m) {
    logError("armature", "no movement '" + movement + "'");
    return false;
  }
  return play(*m, durationTo, loop);
}

bool ArmatureAnimation::play(const MovementData& movement, int durationTo, int loop) {
  const AnimationData& data = data_;
  const MovementData* m = &movement;
  const std::vector<MovementData>& ms = data.movements();
  // Not one of this player's own: found again by name.
  if (ms.empty() || m < ms.data() || m >= ms.data() + ms.size()) return play(std::string(movement.name), durationTo, loop);
  ++generation_;
  current_ = movement.name;
  // The place is known: the first frames need no search.
  currentIndex_ = static_cast<size_t>(m - ms.data());
  currentBase_ = ms.data();
  blend_ = durationTo < 0 ? m->durationTo : durationTo;
  loop_ = loop < 0 ? m->loop : loop > 0;
  setElapsed(0);
  playing_ = true;
  paused_ = false;
  complete_ = false;
  RefPtr<Ref> keep(owner_);
  unsigned gen = generation_;
  emitMovement(MovementEventType::START);
  if (gen == generation_) emitFrames(-1, 0);
  return true;
}

bool ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
  const auto& ms = std::as_const(data_).movements();
  if (index < 0 || index >= static_cast<int>(ms.size())) return false;
  return play(ms[static_cast<size_t>(index)].name, durationTo, loop);
}

void ArmatureAnimation::pause() { paused_ = true; }
void ArmatureAnimation::resume() { paused_ = false; }
void ArmatureAnimation::stop() {
  ++generation_;
  playing_ = false;
  paused_ = false;
}

void ArmatureAnimation::setElapsed(double frames) {
  elapsed_ = frames;
  // floor without the library call.
  const double v = elapsed_ + kFrameEpsilon;
  const int i = static_cast<int>(v);
  frame_ = i - (v < static_cast<double>(i) ? 1 : 0);
}

int ArmatureAnimation::getRawDuration() const {
  auto* m = currentMovement();
  return m ? m->duration : 0;
}

// The current movement's name as the owner's description holds it: that
// text stays as it is while the owner lives, whatever the callback plays.
// Null when the movements are this player's own (a callback may edit them)
// or come from elsewhere.
inline const std::string* ArmatureAnimation::stableCurrentName() const {
  const std::vector<MovementData>* shared = data_.sharedMovements();
  if (!ownerHoldsData_ || shared == nullptr || currentBase_ != shared->data() || currentIndex_ >= shared->size())
    return nullptr;
  return &(*shared)[currentIndex_].name;
}

void ArmatureAnimation::emitMovement(MovementEventType type) {
  if (!movementCb_) return;
  auto fn = movementCb_;  // the callback may replace itself
  // The callback may play another movement, which rewrites current_: it
  // reads a name that does not change under it, without a copy per event.
  if (const std::string* id = stableCurrentName()) {
    (*fn)(owner_, type, *id);
    return;
  }
  std::string id = current_;
  (*fn)(owner_, type, id);
}

void ArmatureAnimation::emitFrameEvents(int fromExclusive, int toInclusive) {
  auto* m = currentMovement();
  if (!m) return;
  if (std::none_of(m->events.begin(), m->events.end(),
                   [&](const AnimFrameEvent& e) { return e.frame > fromExclusive && e.frame <= toInclusive; }))
    return;
  RefPtr<Ref> keep(owner_);  // a callback may remove the armature
  unsigned gen = generation_;
  std::vector<AnimFrameEvent> events = m->events;  // a callback may replace the movement
  for (auto& e : events)
    if (e.frame > fromExclusive && e.frame <= toInclusive) {
      auto fn = frameCb_;
      if (fn) fn(owner_, e.name, e.frame, toInclusive);
      if (gen != generation_) return;
    }
}

void ArmatureAnimation::update(float dt) {
  if (!playing_ || paused_ || dt <= 0.f) return;
  const MovementData* m = currentMovement();
  if (!m) return;
  const int duration = m->duration;
  const int prev = getCurrentFrameIndex();
  setElapsed(elapsed_ + static_cast<double>(dt) * kFramesPerSecond * speed_);
  // Most frames stay inside the cycle; the end of a cycle (which may call
  // out and loop again) runs apart. It starts over from the same state, so
  // this test changes nothing when it falls through.
  const int now = getCurrentFrameIndex();
  if (now < duration) {
    emitFrames(prev, now);
    return;
  }
  endCycle(duration, prev);
}

void ArmatureAnimation::endCycle(int duration, int prev) {
  RefPtr<Ref> keep(owner_);  // a callback may remove the armature
  for (int guard = 0; guard < 1000; ++guard) {
    unsigned gen = generation_;
    int now = getCurrentFrameIndex();
    if (now < duration) {
      emitFrames(prev, now);
      return;
    }
    emitFrames(prev, duration);
    if (gen != generation_) return;
    if (!loop_) {
      setElapsed(duration);
      playing_ = false;
      complete_ = true;
      emitMovement(MovementEventType::COMPLETE);
      return;
    }
    setElapsed(elapsed_ - std::max(duration, 1));
    emitMovement(MovementEventType::LOOP_COMPLETE);
    if (gen != generation_) return;
    prev = -1;
    emitFrames(-1, 0);
    if (gen != generation_) return;
    prev = 0;
    if (duration <= 0) return;  // an empty looping movement completes once a frame
  }
}

// --------------------------------------------------------------- armature

Armature* Armature::create(const std::string& name) {
  // One lookup, handed to init.
  auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
  if (!data) {
    logError("armature", "no armature named '" + name + "'");
    return nullptr;
  }
  return engine::create<Armature>(std::move(data));
}

bool Armature::init(const std::string& name) { return init(ArmatureDataManager::getInstance()->getArmatureData(name)); }

bool Armature::init(std::shared_ptr<const ArmatureData> data) {
  if (!Node::init()) return false;
  data_ = std::move(data);
  if (!data_) return false;
  animation_ = new (std::nothrow) ArmatureAnimation();
  if (!animation_) return false;
  animation_->init(this, data_);
  setName(data_->name);
  setContentSize(Size(data_->width, data_->height));
  setAnchorPoint(Vec2(data_->anchorX, data_->anchorY));
  setCascadeOpacityEnabled(true);
  scheduleUpdate();
  return true;
}

Armature::~Armature() {
  if (animation_) animation_->release();
}

void Armature::onEnter() {
  Node::onEnter();
  // A cleanup (removal with cleanup, then a new parent) dropped the update.
  scheduleUpdate();
}

void Armature::update(float dt) {
  if (!animation_->isPlaying()) return;  // most effects idle between plays
  // Only the cycle's end and frame events call out; they hold the armature
  // themselves, so the plain frames in between take no reference.
  animation_->update(dt);
}

const std::string& Armature::getCurrentPicture() const {
  const MovementData* m = animation_->currentMovement();
  if (m && !m->frames.empty()) {
    int d = std::max(m->duration, 1);
    size_t n = m->frames.size();
    size_t i = static_cast<size_t>(std::clamp(animation_->getCurrentFrameIndex(), 0, d - 1)) * n / static_cast<size_t>(d);
    return m->frames[std::min(i, n - 1)];
  }
  return data_->image;
}

void Armature::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  const std::string& pic = getCurrentPicture();
  if (pic.empty()) return;
  auto* tex = TextureCache::getInstance()->addImage(pic);
  drawQuad(list, world, Rect(Vec2(), getContentSize()), pathOf(tex), Rect(),
           state.modulatedColor());
}

}  // namespace engine
