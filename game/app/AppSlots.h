#pragma once
// Every seam of the app framework: the scene changes lower code asks for
// (SceneNavigator: the map, the lottery, the growth scene, a level) and the
// one start-up load for code below the entry (the headless runner's
// set-up). Writers:
// - toWorldMap, toLevel: InstallWorldMap;
// - toLottery: InstallRewards;
// - toRoleGrowth: InstallGrowth;
// - loadGame: the start-up, when the library loads (the runner calls the
//   load before anything else is installed, and the load installs the rest).
// The headless runner replaces the navigator's slots with its own driver.
#include <functional>
#include <string>

#include "app/SceneNavigator.h"
#include "common/SlotState.h"

struct AppSlots {
  static AppSlots& Get();

  // Loads everything the game loads before its first scene, false with a
  // reason (GameLoad::Run calls it).
  std::function<bool(std::string& error)> loadGame;

  static SlotList List();
};
