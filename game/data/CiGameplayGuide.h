#pragma once
// One step of the in-level guide (id = level id + "." + step).
// Row of "config/gameplay_guide.csv"; members follow the file's columns, in order.
#include <string>
#include <vector>

struct CiGameplayGuide {
  std::string Id;
  std::vector<std::string> DialogueIds;
  std::string EliminatingSequence;  // cells "x,y" joined by "|"
};
