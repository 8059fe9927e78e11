#pragma once
// The entity's body as a layout with its timeline.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/Timeline.h"
#include "entity/Entity.h"

class ComActionTimeline : public Component {
 public:
  void OnAttached(Entity* owner) override;
  // Loads the layout and its timeline and runs the timeline on it. False
  // when the layout cannot be loaded.
  bool Load(const std::string& layoutPath);
  bool AddActionTimeline();
  // Refused while the death clip plays.
  bool Play(const std::string& name, bool loop);
  // Plays a clip once and then "Idle" looping (the hit-point states).
  bool PlayOnceThenIdle(const std::string& name);
  // Plays "Die" once and calls onEnd when it reaches its end. False when
  // "Die" is not mapped or the timeline has no such clip.
  bool PlayDying(std::function<void()> onEnd);
  bool IsPlayingDying() const { return dying_; }
  // A pooled body used again: no pending death, its timeline running
  // again, back to "Idle".
  void ClearDying();
  // Whether the timeline's current frame lies inside that clip (ends included).
  static bool IsPlaying(engine::ActionTimeline* timeline, const std::string& animationName);
  engine::ActionTimeline* GetTimeline() const { return timeline_.get(); }
  engine::Node* GetNode() const { return node_.get(); }

  std::unordered_map<std::string, std::string> mapping;

 private:
  void ClearEndCalls();
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::RefPtr<engine::Node> node_;
  std::string endCallClip_;  // the clip whose end call is set, "" when none
  bool dying_ = false;
};
