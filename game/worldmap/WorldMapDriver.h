#pragma once
// Plays the map the way a finger would, for the headless runner and the
// scenario tests: waits for the map, taps a level's node, unlocks a gated
// level through its window, and taps the start button.
#include <string>

class WorldMapDriver {
 public:
  // Frames until the map is the running scene and its avatar rests; false
  // when that does not happen within `seconds` of virtual time.
  static bool WaitForMap(float frameSeconds, double seconds = 30.0);
  // From the running map into the level through its node and the
  // level-start window (true once the start button started it). A gated
  // level is unlocked first; the runner's purse is topped up with the
  // diamonds the gate asks for when the conditions are not met.
  static bool EnterLevel(const std::string& levelId, float frameSeconds, std::string& why);
};
