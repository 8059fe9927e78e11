#pragma once
// The entity's body as a layout with its timeline.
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
  bool Play(const std::string& name, bool loop);
  // Whether the timeline's current frame lies inside that clip (ends included).
  static bool IsPlaying(engine::ActionTimeline* timeline, const std::string& animationName);
  engine::ActionTimeline* GetTimeline() const { return timeline_.get(); }
  engine::Node* GetNode() const { return node_.get(); }

  std::unordered_map<std::string, std::string> mapping;

 private:
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::RefPtr<engine::Node> node_;
};
