#pragma once
// The one start-up load, for code below the entry that needs the game
// loaded (the headless runner's set-up), through AppSlots::loadGame.
#include <string>

class GameLoad {
 public:
  // False with a reason when nothing is plugged in or the load failed.
  static bool Run(std::string& error);
};
