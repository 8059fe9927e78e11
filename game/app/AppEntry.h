#pragma once
// The game library's one entry point: the host calls it once the engine has
// launched (paths, backend and host methods already set up).
#include <string>

struct AppOptions {
  // The level the first scene shows; "" = the normal start.
  std::string levelId = "1";
  // Opens this screen instead of a level (screenshots, checks):
  // "role-growth". "" = the level.
  std::string scene;
};

// Fixes the frame interval and the design resolution (720 x 1280, fixed
// height), appends "studio" to the search paths, selects 2D projection,
// hooks the background / foreground reactions and runs the first scene.
// False when the first scene could not be made.
bool QuillmereAppEntry(const AppOptions& options);

// Ends the game: the running scene and the sounds (the host calls it after
// its frame loop).
void QuillmereAppExit();
