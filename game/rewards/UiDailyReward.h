#pragma once
// The seven-day daily reward: once per UTC day the player claims the day in
// play, which also signs the day in. The day in play follows from the
// sign-in count and today's sign-in, so it survives restarts; the cycle
// repeats every seven sign-ins. The layout is made when the window is shown
// and let go on closing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UiBasePopup.h"
#include "data/CiDailyReward.h"
#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

class UiDailyReward : public UiBasePopup {
 public:
  static constexpr const char* kLayout = "studio/common/ui/daily_reward/daily_reward.csb";
  static constexpr const char* kEffect1 = "studio/common/ui/daily_reward/effect/effect1.csb";
  static constexpr const char* kEffect2 = "studio/common/ui/daily_reward/effect/effect2.csb";
  static constexpr int kDays = 7;

  // One day of the cycle ("Day_1" ... "Day_7").
  class Item {
   public:
    bool Init(engine::Node* node, const CiDailyReward& row);
    void RefreshRole();
    void ShowCanGet();
    void ShowGetting();
    void ShowGot();
    void ShowCannotGet();
    void StopEffect1();

    engine::Node* GetNode() const { return node_.get(); }
    engine::Node* GetButton() const { return button_.get(); }
    engine::Node* GetRoleHolder() const { return role_.get(); }
    const CiDailyReward& GetRow() const { return row_; }
    // The clip last played on the day's timeline.
    const std::string& GetState() const { return state_; }
    void ForgetRoleHolder() { role_ = nullptr; }

   private:
    void Play(const std::string& clip, bool loop);
    engine::RefPtr<engine::Node> node_;
    engine::RefPtr<engine::ActionTimeline> timeline_;
    engine::RefPtr<engine::Node> button_;
    engine::RefPtr<engine::Node> role_;
    CiDailyReward row_;
    std::string state_;
  };

  UiDailyReward();
  ~UiDailyReward() override;

  // Set by the map menu: refreshes its entry after a claim.
  void SetClaimedCallback(std::function<void()> fn) { claimed_ = std::move(fn); }

  void Init() override;
  void Show() override;
  void Refresh();
  // The automatic opening on the map: not signed today, past level 3, once
  // per window (one window per map menu). The window shows a second later.
  bool CheckShow();
  void OnClickGet(int index);
  void OnClickClose() override;
  void Detach() override;

  const std::vector<std::unique_ptr<Item>>& GetItems() const { return items_; }
  bool IsAutoShowAllowed() const { return autoShow_; }
  // The current level's number is above 3.
  static bool PastLevelThree();

 private:
  std::vector<std::unique_ptr<Item>> items_;
  std::function<void()> claimed_;
  bool autoShow_ = true;
  LanguageSwitcher switcher_;
};
