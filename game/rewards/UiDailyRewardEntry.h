#pragma once
// The daily reward's button on the map menu ("EntryDailyReward" with
// "btnLoginAward"): it glows while today's prize waits and rests once it is
// claimed; before level 4 it is taken off the menu (kept alive for later).
#include <functional>

#include "engine/Ref.h"

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

class UiDailyRewardEntry {
 public:
  static constexpr const char* kTimeline = "studio/animations/world_map/daily_reward_entry/daily_reward_entry.csb";

  ~UiDailyRewardEntry();
  void SetClickCallback(std::function<void()> fn) { click_ = std::move(fn); }
  bool Init(engine::Node* menuRoot);
  void Refresh();
  void CheckShow();
  void OnClick();

  engine::Node* GetNode() const { return entry_.get(); }
  bool IsShown() const;

 private:
  engine::RefPtr<engine::Node> entry_;
  engine::RefPtr<engine::Node> parent_;
  engine::RefPtr<engine::Node> button_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  std::function<void()> click_;
};
