#pragma once
// Skeleton player with tracks, queued animations, mixes, skins and
// listeners, from our skeleton description files (docs/formats.md).
// Durations are in seconds.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationData.h"
#include "engine/Node.h"

namespace engine {

class SkeletonAnimation;

struct SkeletonEvent {
  std::string name;
  float time = 0.f;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// One animation placed on a track. Valid until its end has been reported
// and the next update has run.
class TrackEntry {
 public:
  using Listener = std::function<void(TrackEntry*)>;
  using EventListener = std::function<void(TrackEntry*, const SkeletonEvent&)>;

  int getTrackIndex() const { return track_; }
  const std::string& getAnimationName() const { return anim_->name; }
  float getAnimationDuration() const { return anim_->duration; }
  bool getLoop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  float getDelay() const { return delay_; }
  float getTrackTime() const { return time_; }
  float getMixDuration() const { return mix_; }
  void setMixDuration(float s) { mix_ = s; }
  float getTimeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }
  bool isComplete() const { return completed_; }

 private:
  friend class SkeletonAnimation;
  int track_ = 0;
  const SkeletonAnimationData* anim_ = nullptr;
  bool loop_ = false;
  float delay_ = 0.f;
  float time_ = 0.f;     // seconds since the entry started
  float waited_ = 0.f;   // seconds queued behind the previous entry
  float mix_ = 0.f;
  float timeScale_ = 1.f;
  bool started_ = false;
  bool completed_ = false;
  bool ended_ = false;
  Listener onStart_, onEnd_, onComplete_;
  EventListener onEvent_;
};

class SkeletonAnimation : public Node {
 public:
  // Null and a log line (category "skeleton") when the description is
  // missing or damaged. The game may name a JSON export; the description
  // "<stem>.skeleton.xml" beside it is read. A missing atlas is logged and
  // the skeleton draws placeholders.
  static SkeletonAnimation* createWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                               float scale = 1.f);
  static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                           float scale = 1.f) {
    return createWithJsonFile(skeletonDataFile, atlasFile, scale);
  }
  using Node::init;
  bool init(const std::string& dataFile, const std::string& atlasFile, float scale);
  ~SkeletonAnimation() override;

  // Replaces what plays on the track; null when there is no such animation.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  // Queues after the track's last entry: delay > 0 is seconds after that
  // entry starts; delay <= 0 is when it completes (plus delay).
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
  TrackEntry* getCurrent(int track = 0) const;
  void clearTracks();
  void clearTrack(int track = 0);
  // Empty names are accepted (and kept, matching nothing).
  void setMix(const std::string& from, const std::string& to, float seconds);
  float getMix(const std::string& from, const std::string& to) const;
  void setDefaultMix(float seconds) { defaultMix_ = seconds; }
  // The empty name restores the default skin; false when the skin is unknown.
  bool setSkin(const std::string& skinName);
  const std::string& getSkin() const { return skin_; }
  const SkeletonAnimationData* findAnimation(const std::string& name) const { return data_->findAnimation(name); }
  const SkeletonData& getSkeletonData() const { return *data_; }
  void setTimeScale(float s) { timeScale_ = s; }
  float getTimeScale() const { return timeScale_; }

  void setStartListener(TrackEntry::Listener fn) { onStart_ = std::move(fn); }
  void setEndListener(TrackEntry::Listener fn) { onEnd_ = std::move(fn); }
  void setCompleteListener(TrackEntry::Listener fn) { onComplete_ = std::move(fn); }
  void setEventListener(TrackEntry::EventListener fn) { onEvent_ = std::move(fn); }
  void setTrackStartListener(TrackEntry* e, TrackEntry::Listener fn) { if (e) e->onStart_ = std::move(fn); }
  void setTrackEndListener(TrackEntry* e, TrackEntry::Listener fn) { if (e) e->onEnd_ = std::move(fn); }
  void setTrackCompleteListener(TrackEntry* e, TrackEntry::Listener fn) { if (e) e->onComplete_ = std::move(fn); }
  void setTrackEventListener(TrackEntry* e, TrackEntry::EventListener fn) { if (e) e->onEvent_ = std::move(fn); }
  // Removes the global listeners and those of every live entry.
  void clearListeners();

  // Content size times the scale, around the anchor.
  Rect getBoundingBox() const override;
  std::string getCurrentPicture() const;

  void onEnter() override;
  void update(float dt) override;
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  struct Track {
    std::vector<std::unique_ptr<TrackEntry>> entries;  // [0] is current
  };
  TrackEntry* makeEntry(int track, const SkeletonAnimationData* anim, bool loop, float delay);
  void startEntry(TrackEntry* e);
  void endEntry(TrackEntry* e);
  void completeEntry(TrackEntry* e);
  void updateTrack(int track, float dt);

  std::shared_ptr<const SkeletonData> data_;
  float scale_ = 1.f;
  std::map<int, Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> finished_;  // freed at the next update
  std::map<std::pair<std::string, std::string>, float> mixes_;
  float defaultMix_ = 0.f;
  float timeScale_ = 1.f;
  std::string skin_;
  bool atlasMissing_ = false;
  TrackEntry::Listener onStart_, onEnd_, onComplete_;
  TrackEntry::EventListener onEvent_;
  unsigned generation_ = 0;
};

}  // namespace engine
