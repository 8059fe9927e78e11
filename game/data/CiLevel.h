#pragma once
// A level: its maps, steps, piece weights, targets and prices.
// Row of "config/level.csv"; members follow the file's columns, in order.
#include <string>
#include <vector>

#include "data/CiGeometry.h"

struct CiLevel {
  std::string Id;
  std::string MapFileName;  // board map
  CiPoint MapPosition;
  std::string SceneMapFileName;  // stage map
  CiPoint SceneMapPosition;
  int Steps = 0;
  std::vector<std::string> EliminationIds;
  std::vector<int> EliminationAppearingProbabilities;  // weights red, green, blue, yellow, purple
  std::vector<std::string> TargetNames;
  std::vector<int> TargetValues;  // by position; a missing value counts 0
  std::string Description;
  int ActionPoints = 0;  // energy cost
  int ObtainedLotteryChance = 0;
  int DiamondsToConverToLotteryChance = 0;
  std::string BgmId;  // Audio row of the music
  std::string Name;   // text key of the title
};
