#pragma once
// The map's menu layer over the scrolling map: the buttons to the other
// scenes and windows, the boss entry, the daily reward and the slot
// machine, and the currency header. Buttons for scenes that are not in the
// game yet log their press and do nothing.
#include <string>

#include "engine/Node.h"

class UiDailyReward;
class UiDailyRewardEntry;
class UiHeader;
class UiLevelBossEntry;
class UiSlotMachine;

class UiWorldMap : public engine::Node {
 public:
  static UiWorldMap* create(engine::Node* scene);
  using engine::Node::init;
  bool init(engine::Node* scene);
  ~UiWorldMap() override;
  void onEnter() override;
  void onExit() override;

  engine::Node* GetRoot() const;
  UiHeader& GetHeader();
  UiLevelBossEntry& GetBossEntry();
  UiDailyReward& GetDailyReward();
  UiDailyRewardEntry& GetDailyRewardEntry();
  UiSlotMachine& GetSlotMachine();
  // What the daily-reward and slot-machine buttons do (also for hosts that
  // open a window at start).
  bool OpenDailyReward();
  bool OpenSlotMachine();
  void RefreshUi();
  void RefreshEntries();
  void RefreshUpdateableHint();
  void CheckPopup();
  void updateSlotMachine();

  // "%02d:%02d:%02d" from an hour on, else "%02d:%02d".
  static std::string FormatCountdown(int seconds);

  class Impl;

 private:
  Impl* impl_ = nullptr;
};
