#pragma once
// Armature player: movements with durations in frames (60 a second), loop
// flags, frame events and a picture or frame sequence, from our armature
// description files (docs/formats.md).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/AnimationData.h"
#include "engine/Node.h"

namespace engine {

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureDataManager {
 public:
  static ArmatureDataManager* getInstance();
  // Reads a description file now. The game may name an export file; the
  // description "<stem>.armature.xml" beside it is read. False (and a log
  // line, category "armature") when missing or damaged.
  bool addArmatureFileInfo(const std::string& path);
  void removeArmatureFileInfo(const std::string& path);
  std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
  std::vector<std::string> getArmatureNames() const;
  void clear();

 private:
  ArmatureDataManager() = default;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
  std::map<std::string, std::vector<std::string>> files_;  // description path -> armature names
};

// The movements of one player. Each player has its own copy, so changing a
// loop flag affects only that player.
class AnimationData {
 public:
  MovementData* getMovement(const std::string& name);
  const MovementData* getMovement(const std::string& name) const;
  std::vector<std::string> getMovementNames() const;
  size_t getMovementCount() const { return movements().size(); }
  // The non-const accessors make the player's own copy first.
  std::vector<MovementData>& movements() {
    own();
    return movements_;
  }
  const std::vector<MovementData>& movements() const { return shared_ ? *shared_ : movements_; }
  // The description's movements while they are shared, else null.
  const std::vector<MovementData>* sharedMovements() const { return shared_.get(); }
  // Reads the description's movements until something changes them: most
  // players (every effect) never do, and need no copy.
  void share(std::shared_ptr<const std::vector<MovementData>> movements) {
    shared_ = std::move(movements);
    movements_.clear();
  }

 private:
  void own() {
    if (!shared_) return;
    movements_ = *shared_;
    shared_.reset();
  }
  std::shared_ptr<const std::vector<MovementData>> shared_;
  std::vector<MovementData> movements_;
};

class Armature;

class ArmatureAnimation : public Ref {
 public:
  using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string& movementId)>;
  using FrameCallback = std::function<void(Armature*, const std::string& event, int originFrame, int currentFrame)>;

  bool init(Armature* owner, const ArmatureData& data);
  // As above, sharing the description's movements instead of copying them.
  bool init(Armature* owner, const std::shared_ptr<const ArmatureData>& data);

  // durationTo < 0: the movement's blend time; loop < 0: its loop flag,
  // 0: once, > 0: loop. A missing movement plays nothing (and changes
  // nothing and returns false). START is reported before play returns.
  bool play(const std::string& movement, int durationTo = -1, int loop = -1);
  // A movement this player's data already gave (getMovement on the const
  // data): no second search by name.
  bool play(const MovementData& movement, int durationTo = -1, int loop = -1);
  bool playWithIndex(int index, int durationTo = -1, int loop = -1);
  void pause();
  void resume();
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isComplete() const { return complete_; }
  const std::string& getCurrentMovementID() const { return current_; }
  int getCurrentFrameIndex() const { return frame_; }
  // Frames of the current movement.
  int getRawDuration() const;
  int getCurrentBlend() const { return blend_; }
  bool isLooping() const { return loop_; }
  void setSpeedScale(float s) { speed_ = s; }
  float getSpeedScale() const { return speed_; }

  // One slot: setting replaces, an empty function clears.
  void setMovementEventCallFunc(MovementCallback fn) {
    movementCb_ = fn ? std::make_shared<const MovementCallback>(std::move(fn)) : nullptr;
  }
  void setFrameEventCallFunc(FrameCallback fn) { frameCb_ = std::move(fn); }

  AnimationData* getAnimationData() { return &data_; }
  // Reading through this one keeps the movements shared.
  const AnimationData* getAnimationData() const { return &data_; }
  // Asked every frame of every armature: the last place the movement was
  // found is tried first (play() and init() set it; a list that moved
  // forgets it).
  const MovementData* currentMovement() const {
    const std::vector<MovementData>& ms = data_.movements();
    if (currentBase_ == ms.data() && currentIndex_ < ms.size()) return &ms[currentIndex_];
    return findCurrentMovement();
  }

  void update(float dt);

 private:
  const MovementData* findCurrentMovement() const;
  // The cycle's end reached this frame: events, completion or the next loop.
  void endCycle(int duration, int prev);
  void emitMovement(MovementEventType type);
  const std::string* stableCurrentName() const;
  // Most armatures have no frame callback: that test stays inline.
  void emitFrames(int fromExclusive, int toInclusive) {
    if (frameCb_) emitFrameEvents(fromExclusive, toInclusive);
  }
  void emitFrameEvents(int fromExclusive, int toInclusive);
  // Every change of the time goes through here: the frame it falls in is
  // asked several times a frame per armature, and kept with it.
  void setElapsed(double frames);
  Armature* owner_ = nullptr;  // owns this object
  AnimationData data_;
  std::string current_;
  // Where current_ was found in the movement list (at currentBase_).
  mutable size_t currentIndex_ = 0;
  mutable const MovementData* currentBase_ = nullptr;
  double elapsed_ = 0;  // frames into the current cycle
  int frame_ = 0;       // the frame elapsed_ falls in
  int blend_ = 0;
  bool loop_ = false;
  bool playing_ = false, paused_ = false, complete_ = false;
  bool ownerHoldsData_ = false;  // the owner holds the shared description
  float speed_ = 1.f;
  unsigned generation_ = 0;
  // Shared, so an event holds the callback it calls (the callback may
  // replace itself) without copying the function at every loop.
  std::shared_ptr<const MovementCallback> movementCb_;
  FrameCallback frameCb_;
};

class Armature : public Node {
 public:
  // Null and a log line when no description defines the name.
  static Armature* create(const std::string& name);
  using Node::init;
  bool init(const std::string& name);
  bool init(std::shared_ptr<const ArmatureData> data);
  ~Armature() override;

  ArmatureAnimation* getAnimation() const { return animation_; }
  const ArmatureData& getArmatureData() const { return *data_; }
  // The picture drawn now ("" when none is named).
  const std::string& getCurrentPicture() const;

  void onEnter() override;
  void update(float dt) override;
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  std::shared_ptr<const ArmatureData> data_;
  ArmatureAnimation* animation_ = nullptr;  // retained
};

}  // namespace engine
