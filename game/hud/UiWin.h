#pragma once
// The win window: the level's name, what it yielded rolling in, then the
// exit, which leads to the lottery or back to the map.
#include <memory>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"
#include "hud/UiCollected.h"

namespace engine {
class Node;
}
class RewardHeader;

class UiWin {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/game_end/win/win.csb";
  static constexpr const char* kExitLayout = "studio/scenes/game/layers/ui/game_end/win/btn_exit.csb";

  UiWin();
  ~UiWin();
  bool Create();
  void Show();
  void OnClickExit();
  // Where the exit leads: the lottery unless the setting skips it for a
  // level won before, or the lottery has nothing to offer.
  static bool ExitGoesToLottery(bool noLotteryOnPassedLevel, bool firstWin, bool lotteryCanShow);

  engine::Node* GetRoot() const { return root_.get(); }
  UiCollected& GetCollected() { return collected_; }

 private:
  engine::RefPtr<engine::Node> root_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::RefPtr<engine::ActionTimeline> exitTimeline_;
  engine::Node* exitEntry_ = nullptr;
  engine::Node* txtLevel_ = nullptr;
  std::unique_ptr<RewardHeader> header_;
  UiCollected collected_;
  LanguageSwitcher language_;
  bool leaving_ = false;
};
