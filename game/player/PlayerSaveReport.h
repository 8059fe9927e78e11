#pragma once
// A readable account of the player's files in a save directory: the profile,
// the two key-value stores and the three timers, each with the state of its
// file (good, missing, damaged and shown from its backup). Changes nothing.
#include <string>

class PlayerSaveReport {
 public:
  // dir: the directory holding the save files.
  static std::string Describe(const std::string& dir);
};
