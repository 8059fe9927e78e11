#pragma once
// A layout's timeline: named clips over key frames at 60 frames a second.
// Run it on the layout's root node (node->runAction(timeline)); it drives
// the nodes its tracks name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/LayoutData.h"
#include "engine/Node.h"

namespace engine {

class Node;

struct AnimationInfo {
  std::string name;
  int startIndex = 0;
  int endIndex = 0;
};

struct TimelineFrameEvent {
  int frame = 0;
  std::string event;
  Node* node = nullptr;  // the node of the track carrying the event
};

class ActionTimeline : public Action {
 public:
  static constexpr float kFramesPerSecond = 60.f;
  static ActionTimeline* create();
  static ActionTimeline* create(const LayoutTimelineDesc& desc);
  bool init();
  bool init(const LayoutTimelineDesc& desc);
  // A timeline's description with its keys read, shared by every timeline
  // made from it: a layout built again and again (every level build) reads
  // its timeline once.
  struct Compiled;
  static std::shared_ptr<const Compiled> compile(const LayoutTimelineDesc& desc);
  static ActionTimeline* create(std::shared_ptr<const Compiled> compiled);
  bool init(std::shared_ptr<const Compiled> compiled);
  ActionTimeline* clone() const override;

  // Plays a clip from its start frame; false (nothing changes) when the
  // clip does not exist.
  bool play(const std::string& name, bool loop);
  void gotoFrameAndPlay(int startIndex);
  void gotoFrameAndPlay(int startIndex, bool loop);
  void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
  void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
  void gotoFrameAndPause(int frame);
  void pause();
  void resume();
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }

  int getCurrentFrame() const { return current_; }
  void setCurrentFrame(int frame);
  int getStartFrame() const { return start_; }
  int getEndFrame() const { return end_; }
  // Length of the whole timeline in frames.
  int getDuration() const { return duration_; }
  void setDuration(int frames) { duration_ = frames; }
  void setTimeSpeed(float speed) { speed_ = speed; }
  float getTimeSpeed() const { return speed_; }

  void addAnimationInfo(const AnimationInfo& info);
  void removeAnimationInfo(const std::string& name);
  bool IsAnimationInfoExists(const std::string& name) const;
  bool isAnimationInfoExists(const std::string& name) const { return IsAnimationInfoExists(name); }
  // An info with empty name and zero frames when the clip does not exist.
  AnimationInfo getAnimationInfo(const std::string& name) const;
  const std::map<std::string, AnimationInfo>& getAnimationInfos() const { return clips_; }

  // Called each time the current frame reaches the clip's end frame (so on
  // every cycle of a loop).
  void setAnimationEndCallFunc(const std::string& name, std::function<void()> fn);
  void clearAnimationEndCallFunc(const std::string& name);
  // Called each time the playing range's last frame is reached.
  void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
  void clearLastFrameCallFunc() { lastFrame_ = nullptr; }
  void setFrameEventCallFunc(std::function<void(const TimelineFrameEvent&)> fn) { frameEvent_ = std::move(fn); }
  void clearFrameEventCallFunc() { frameEvent_ = nullptr; }

  // Action interface: runs forever on its target.
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;

 private:
  // A track's keys per property with their values read once: apply runs
  // every frame a timeline plays.
  struct PropertyKey {
    int frame = 0;
    float value = 0.f;                // numbers
    bool flag = false;                // visible
    bool colorOk = false;             // color
    unsigned char rgba[4] = {0, 0, 0, 0};
    const std::string* tween = nullptr;
  };
  static constexpr int kProperties = 9;  // x y scale scaleX scaleY rotation opacity visible color
  struct CompiledTrack {
    std::vector<PropertyKey> keys[kProperties];
  };
  struct BoundTrack {
    const LayoutTrack* track;
    const CompiledTrack* compiled;
    Node* node;
    // Descendants are held so a child removed mid-play never dangles; the
    // target itself is not (it owns the timeline through its actions).
    RefPtr<Node> held;
  };
  void bind();
  void apply(int frame);
  void fireEvents(int fromExclusive, int toInclusive);
  void reachEnd();

  std::shared_ptr<const Compiled> shared_;  // never changed once made
  std::map<std::string, AnimationInfo> clips_;
  std::map<std::string, std::function<void()>> clipEnd_;
  std::function<void()> lastFrame_;
  std::function<void(const TimelineFrameEvent&)> frameEvent_;
  std::vector<BoundTrack> bound_;
  int duration_ = 0;
  int start_ = 0, end_ = 0, current_ = 0;
  double elapsed_ = 0;  // frames since start_
  float speed_ = 1.f;
  bool playing_ = false;
  bool loop_ = false;
  unsigned generation_ = 0;  // changes whenever a callback restarts or stops play
};

}  // namespace engine
