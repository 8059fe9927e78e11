#pragma once
// Plays the start the way a finger would, for the headless runner and the
// scenario tests: launches the game on its loading screen, waits for the
// start prompt, closes the first-load bulletin, taps the prompt and, on a
// first run, taps through the intro's title cards.
#include <string>

class LyrGameLoading;

class StartupDriver {
 public:
  // Content root, data folder and search paths as the desktop host sets
  // them, then the entry, which installs every module once loaded (frames
  // wait for the loading thread, so a seed replays the same start). False
  // with a reason.
  static bool Launch(const std::string& contentDir, const std::string& writableDir, long seed, std::string& why);
  // The running loading screen, or null.
  static LyrGameLoading* Loading();
  // Frames until the start prompt waits for its tap.
  static bool WaitForStartPrompt(float frameSeconds, double seconds = 60.0);
  // From the waiting prompt to the next scene: the bulletin closed, the
  // prompt tapped, the intro's cards tapped through. True once the scene
  // change to the demo level (first run) or the world map is under way.
  static bool TapThroughStart(float frameSeconds, std::string& why, double seconds = 60.0);
};
