#pragma once
// A pooled one-shot layout effect: the layout node (its only child) and the
// timeline running on it. It leaves its parent when the timeline reaches its
// last frame, which frees it for the next launch.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Timeline.h"


class NodeTimeline : public engine::Node {
 public:
  static NodeTimeline* create(const std::string& layoutPath);
  bool init() override;
  bool init(const std::string& layoutPath);
  void onEnter() override;
  void onExit() override;
  engine::ActionTimeline* GetTimeline() const { return timeline_.get(); }
  engine::Node* GetLayoutNode() const { return layout_.get(); }

 private:
  engine::RefPtr<engine::Node> layout_;
  std::vector<engine::RefPtr<engine::Node>> nodes_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
};
