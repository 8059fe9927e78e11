#pragma once
// The fail window: what the level yielded, a one-box lottery, and the ways
// on: back to the map, the level again, or the lottery.
#include <memory>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"
#include "hud/UiCollected.h"
#include "hud/UiFailLottery.h"

namespace engine {
class Node;
}
class ObtainItem;
class RewardHeader;

class UiFail {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/game_end/fail/fail.csb";

  UiFail();
  ~UiFail();
  // A new window at every call.
  bool Create();
  void Show();
  void OnClickExit();
  void OnClickRestart();
  void OnClickLottery();

  engine::Node* GetRoot() const { return root_.get(); }
  UiFailLottery& GetLottery() { return lottery_; }
  UiCollected& GetCollected() { return collected_; }
  bool ButtonsShown() const { return buttonsShown_; }

 private:
  void ShowButtons();

  engine::RefPtr<engine::Node> root_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::Node* txtLevel_ = nullptr;
  std::unique_ptr<RewardHeader> header_;
  std::unique_ptr<ObtainItem> obtain_;
  UiCollected collected_;
  UiFailLottery lottery_;
  LanguageSwitcher language_;
  bool leaving_ = false;
  bool buttonsShown_ = false;
};
