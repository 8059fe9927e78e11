#pragma once
// The lottery scene: nine boxes, the chances held, the currency header and
// the way back to the map. Reached after a won level (when its Loot row has
// prizes) and from the map.
#include <string>

#include "engine/Scene.h"

class UiLottery;
class UiLotteryChance;

class SceneLottery : public engine::Scene {
 public:
  static constexpr const char* kLayout = "studio/scenes/lottery/main/lottery.csb";

  SceneLottery();
  ~SceneLottery() override;
  static SceneLottery* create();
  bool init() override;
  void onEnter() override;

  // The Loot row of the level the lottery follows exists and has a first prize.
  static bool CanShow();
  // The level whose Loot row is drawn: the one the level state holds (the
  // level just played), or, with none, the profile's current level minus one.
  static std::string GetLootLevelId();
  void CheckExit();
  // "Exit" or "Next" once the scene was left ("" before).
  static const std::string& GetExitType();
  void Leave(const std::string& exitType);

  UiLottery* GetBoard() const;
  UiLotteryChance* GetChance() const;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node
};
