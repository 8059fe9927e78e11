#pragma once
// The step counter: the steps left, and the "Warn" clip looping while five
// or fewer remain in a level not yet won.
#include <string>

#include "engine/Ref.h"
#include "engine/Timeline.h"

namespace engine {
class Node;
}

class UiSteps {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/steps/ui_steps.csb";
  static constexpr int kWarnAt = 5;

  // `steps`: the node "Steps" (its label "txtSteps" inside).
  void Init(engine::Node* steps);
  void RefreshUi();
  // The clip a refresh asks for.
  static const char* ClipFor(bool won, int stepsLeft);

  const std::string& GetClip() const { return clip_; }
  // How often "Warn" was (re)started.
  int GetWarnStarts() const { return warnStarts_; }
  engine::Node* GetNode() const { return node_; }

 private:
  engine::Node* node_ = nullptr;
  engine::Node* label_ = nullptr;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  std::string clip_;
  int warnStarts_ = 0;
};
