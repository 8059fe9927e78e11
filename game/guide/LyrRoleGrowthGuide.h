#pragma once
// The growth scene's lesson, the first time the player comes at level 7:
// three spotlights lead from the red colour button to the first red hero
// and on to its upgrade button. Each press also reaches the scene, so the
// player really opens the hero and upgrades it.
#include <deque>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"
#include "guide/GuideSpotlight.h"
#include "guide/UiNarration.h"

namespace engine {
class Touch;
}

class LyrRoleGrowthGuide : public engine::Node {
 public:
  static constexpr int kZOrder = 1;
  static constexpr const char* kFlag = "GuideRoleGrowup";

  struct FlowItem {
    float delay = 0.f;
    engine::Node* target = nullptr;
    std::string targetName;  // looked up in the running scene when target is null
    int spotlightRadius = 0;  // below 1: the target's width
    int touchRadius = 0;
    engine::Vec2 offset;
    std::string narration;
    void Reset() { *this = FlowItem(); }
  };
  struct Circle {
    engine::Vec2 centre;
    float radius = 0.f;
  };

  static LyrRoleGrowthGuide* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  ~LyrRoleGrowthGuide() override;

  void FlowStep();
  void GuideFlow(const FlowItem& step);
  // True (and the touch passes) when it lies strictly inside an allowed circle.
  bool CheckTouch(const engine::Vec2& worldPoint);

  const std::deque<FlowItem>& GetSteps() const { return steps_; }
  size_t GetNextIndex() const { return next_; }
  const std::vector<Circle>& GetAllowedCircles() const { return allowed_; }
  bool IsOver() const { return over_; }
  UiNarration& GetNarration() { return narration_; }
  GuideSpotlight& GetSpotlight() { return spotlight_; }
  bool IsNarrationShown() const;

 private:
  bool OnBegan(engine::Touch* touch);
  void OnEnded(engine::Touch* touch);

  std::deque<FlowItem> steps_;
  size_t next_ = 0;
  GuideSpotlight spotlight_;
  std::vector<Circle> allowed_;
  UiNarration narration_;
  bool over_ = false;
};
