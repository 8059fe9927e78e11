#pragma once
// The level-start window's one-time hint: a hand pressing on the arrow of
// the first colour (in the window's colour order) that has something to page
// through, shown once per profile, gone at the first touch anywhere.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class ActionTimeline;
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

class GuideUiLevelStart {
 public:
  static constexpr const char* kKey = "GuideUiLevelStart";
  static constexpr const char* kGesture = "studio/animations/game/gesture/gesture.csb";

  struct Selection {
    std::string colour;
    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
    size_t pages = 0;
  };

  GuideUiLevelStart();
  ~GuideUiLevelStart();
  GuideUiLevelStart(const GuideUiLevelStart&) = delete;
  GuideUiLevelStart& operator=(const GuideUiLevelStart&) = delete;
  // The arrow to point at: the first colour with three or more pages whose
  // left (else right) arrow is shown; null when there is none.
  static engine::Node* PickTarget(const std::vector<Selection>& selections);
  // Each time the window shows. True when the gesture was put up.
  bool Check(engine::Node* root, const std::vector<Selection>& selections);
  bool IsShowing() const { return gesture_ != nullptr; }
  engine::Node* GetGesture() const { return gesture_.get(); }

 private:
  void Dismiss();

  engine::RefPtr<engine::Node> gesture_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
