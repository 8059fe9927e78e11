#pragma once
// Level start: fills the level state from the Level table, spends the
// energy and hands over to the level scene.
#include <string>

class ConfiguratorLevelData {
 public:
  // Resets the level state and fills it from the Level row of that id.
  // False (a data error, the state left reset) when the table has no row.
  static bool ConfigLevel(const std::string& levelId);
  // ConfigLevel, then the energy cost (false when the energy limit refuses
  // the start), the analytics reports and the change to the level scene.
  static bool StartLevel(const std::string& levelId);
};
