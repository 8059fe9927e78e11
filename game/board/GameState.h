#pragma once
// The level being played: a copy of its Level row, what is still to be
// collected, the judge's verdict, steps left, the enemy wave being fought and
// what the level has yielded so far. One per process; reset and filled each
// time a level is configured (ConfiguratorLevelData).
//
// The HUD, the tracker, the judge and the runner read the fields; every
// change goes through one of the methods below, so each counter has one
// place that writes it and a grep for a method finds every cause.
#include <map>
#include <string>

#include "common/Singleton.h"
#include "data/CiLevel.h"

class GameState : public CiLevel {
 public:
  enum Result : int { kWon = 0, kLost = 1, kGoesOn = 2 };
  // What a level hands out, for AddObtained.
  enum class Item { Gold, Diamond, GrowthMaterial1, GrowthMaterial2 };

  static GameState* GetInstance() { return Singleton<GameState>::GetInstance(); }

  // Every field back to its initial value (empty row, no targets, result 2,
  // first win set, counters 0).
  void Reset() { *this = GameState(); }

  const CiLevel& GetLevel() const { return *this; }
  CiLevel& GetLevel() { return *this; }

  // Steps. The level starts with its row's "Steps"; a connection spends
  // one; bought steps add to them; the win settlement takes what is left,
  // a batch of shots at a time.
  void BeginSteps(int steps) { StepsLeft = steps; }
  void SpendStep() {
    if (StepsLeft > 0) --StepsLeft;
  }
  void AddSteps(int n) { StepsLeft += n; }
  void RunOutOfSteps() { StepsLeft = 0; }
  // The settlement takes n steps at once. The HUD still shows them until
  // the shots that spend them fly (ShowSettledStep).
  void SettleSteps(int n) {
    if (n <= 0) return;
    StepsLeft -= n;
    StepsSettled += n;
    StepsUnshown += n;
  }
  void ShowSettledStep() {
    if (StepsUnshown > 0) --StepsUnshown;
  }
  // The step counter as the HUD shows it.
  int StepsShown() const { return StepsLeft + StepsUnshown; }
  // Steps left when the level was decided, before the settlement took any.
  int StepsAtEnd() const { return StepsLeft + StepsSettled; }

  void SetJudgeResult(int result) { JudgeResult = result; }
  void SetWaveIndex(int wave) { WaveIndex = wave; }

  // Targets: the count still to collect per target name.
  void SetTarget(const std::string& name, int count) { Targets[name] = count; }
  // Down by one when the name is a target not yet met; false otherwise.
  bool DecreaseTarget(const std::string& name) {
    auto it = Targets.find(name);
    if (it == Targets.end() || it->second <= 0) return false;
    --it->second;
    return true;
  }
  void MeetAllTargets() {
    for (auto& [name, remaining] : Targets) remaining = 0;
  }

  void AddCollected(const std::string& id) { ++Collected[id]; }
  void SetFirstWin(bool first) { FirstWin = first; }
  void AddObtained(Item item, int n) {
    switch (item) {
      case Item::Gold: GoldObtained += n; break;
      case Item::Diamond: DiamondsObtained += n; break;
      case Item::GrowthMaterial1: GrowthMaterial1Obtained += n; break;
      case Item::GrowthMaterial2: GrowthMaterial2Obtained += n; break;
    }
  }
  void SetLotteryChancesObtained(int n) { LotteryChancesObtained = n; }
  // True the first time: the obtained counts go into the profile once.
  bool TakeRewardsForCredit() {
    if (RewardsCredited) return false;
    RewardsCredited = true;
    return true;
  }

  std::map<std::string, int> Targets;  // target name -> required count still to collect
  int JudgeResult = kGoesOn;
  int StepsLeft = 0;
  int WaveIndex = 0;
  std::map<std::string, int> Collected;  // entity id -> count reported to the tracker
  bool FirstWin = true;
  int GoldObtained = 0;
  int DiamondsObtained = 0;
  int LotteryChancesObtained = 0;
  int GrowthMaterial1Obtained = 0;
  int GrowthMaterial2Obtained = 0;
  // The obtained counts went into the profile (once per level).
  bool RewardsCredited = false;
  // Steps the win settlement has taken, and those of them the HUD has not
  // yet shown as spent.
  int StepsSettled = 0;
  int StepsUnshown = 0;
};
