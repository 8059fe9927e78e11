#pragma once
// Level 2's pointer at the targets: an arrow bobbing beside the HUD's
// target panel, and the panel lifted above the guide's dimming with its
// "Notice" highlight playing, until the first guided round is over.
#include "engine/Ref.h"

namespace engine {
class ActionTimeline;
class Node;
class Sprite;
}  // namespace engine

class GameGuideTarget {
 public:
  static constexpr const char* kTimeline = "scenes/game/layers/ui/target_panel/target_panel.csb";

  GameGuideTarget();
  ~GameGuideTarget();
  void SetTargetPanel(engine::Node* panel);
  void ShowArrow();
  void HighlightTargetPanel();
  // Safe to call any number of times, and without a panel.
  void End();

  engine::Node* GetArrow() const { return arrow_.get(); }
  bool IsHighlighted() const { return timeline_ != nullptr; }

 private:
  engine::RefPtr<engine::Node> panel_;
  engine::RefPtr<engine::Node> parent_;  // the panel's parent before the highlight
  int parentZ_ = 0;
  engine::RefPtr<engine::Node> arrow_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
};
