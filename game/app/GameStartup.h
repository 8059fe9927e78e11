#pragma once
// What the game loads before its first level: the tables, the texts, the
// cell shapes, the sounds' settings and the player's profile, with the
// factories, armatures and level scene plugged in. The desktop host and the
// headless runner start the same way.
#include <string>

class GameStartup {
 public:
  // Reads through the file utilities' content root and search paths, and the
  // profile from the writable directory. False (with a reason) when there is
  // no content to load.
  static bool LoadForLevels(std::string& error);
};
