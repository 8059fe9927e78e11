/*
 * Holds the framework's single slot table and runs the start-up load through it. List reports
 * which slots are filled, reading four from SceneNavigator and loadGame from AppSlots itself,
 * while Run turns an empty loadGame into an error text instead of calling it.
 */
#include "app/GameLoad.h"

#include "app/AppSlots.h"

AppSlots& AppSlots::Get() {
  static AppSlots slots;
  return slots;
}

SlotList AppSlots::List() {
  const SceneNavigator& nav = SceneNavigator::Get();
  return {
      {"app", "toWorldMap", "worldmap", static_cast<bool>(nav.toWorldMap)},
      {"app", "toLottery", "rewards", static_cast<bool>(nav.toLottery)},
      {"app", "toRoleGrowth", "growth", static_cast<bool>(nav.toRoleGrowth)},
      {"app", "toLevel", "worldmap", static_cast<bool>(nav.toLevel)},
      {"app", "loadGame", "startup", static_cast<bool>(Get().loadGame)},
  };
}

bool GameLoad::Run(std::string& error) {
  const auto& load = AppSlots::Get().loadGame;
  if (!load) {
    error = "the game's start-up load is not plugged in";
    return false;
  }
  return load(error);
}
