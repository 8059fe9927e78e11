#pragma once
// Where the player's files live, and the start-up loading of all of them.
#include <string>

class DataAccess {
 public:
  // The engine's writable path for the application, ending in a separator;
  // save file names are appended to it directly.
  static std::string GetDataDirPath();

  // The loading sequence's player step: the profile's start values from the
  // General settings, then the profile file, the two key-value stores and
  // the energy recovery record (whose interval comes from General too), and
  // the unlimited-energy and slot-machine timers.
  static void LoadPlayerData();
};
