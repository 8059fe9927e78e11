#pragma once
// The boss button of the map menu: from level 20 on it offers one free
// entry a day (UTC) into the level "Boss". The day's entries are counted in
// the typed store's map "BossLevelEnterCount" (date -> count).
#include <string>
#include <unordered_map>

#include "engine/Node.h"
#include "engine/Timeline.h"

class UiLevelBossEntry {
 public:
  static constexpr const char* kTimelineFile = "studio/common/ui/level_boss/level_boss.csb";
  static constexpr const char* kStoreKey = "BossLevelEnterCount";
  using Counts = std::unordered_map<std::string, int>;

  ~UiLevelBossEntry();
  void Init(engine::Node* menuRoot);
  void CheckShow();
  void Refresh() {}
  void onExit();
  void OnClick();
  // Makes "Boss" the current level and opens the level-start window.
  void ShowStart();
  engine::Node* GetButton() const { return m_Button.get(); }

  // Free while no entry is counted today, and none on a later date (a clock
  // set back does not give the day's entry again).
  static bool IsFreeEnter();
  static bool IsFreeEnter(const Counts& counts, const std::string& today);
  // The start of the boss level counts the day's entry; the store is saved
  // at once, beside the energy the start spent.
  static void RecordEntry();
  static Counts Recorded(const Counts& counts, const std::string& today);
  // Today's UTC date as the store writes it ("2015.01.09").
  static std::string Today();
  // The button shows from this current level on.
  static bool ShowsFor(const std::string& currentLevel);

 private:
  engine::RefPtr<engine::Node> m_Button;
  engine::RefPtr<engine::Node> m_Parent;
  engine::RefPtr<engine::ActionTimeline> m_Timeline;
};
