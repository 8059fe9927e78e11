#pragma once
// The level being played: a copy of its Level row, what is still to be
// collected, the judge's verdict, steps left, the enemy wave being fought and
// what the level has yielded so far. One per process; reset and filled each
// time a level is configured (ConfiguratorLevelData).
#include <map>
#include <string>

#include "common/Singleton.h"
#include "data/CiLevel.h"

class GameState : public CiLevel {
 public:
  enum Result : int { kWon = 0, kLost = 1, kGoesOn = 2 };

  static GameState* GetInstance() { return Singleton<GameState>::GetInstance(); }

  // Every field back to its initial value (empty row, no targets, result 2,
  // first win set, counters 0).
  void Reset() { *this = GameState(); }

  const CiLevel& GetLevel() const { return *this; }
  CiLevel& GetLevel() { return *this; }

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
};
