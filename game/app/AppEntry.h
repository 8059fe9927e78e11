#pragma once
// The game library's one entry point: the host calls it once the engine has
// launched (paths, backend and host methods already set up).
#include <optional>
#include <string>

struct AppOptions {
  // The level the first scene shows; "" = the normal start, on the world
  // map (which the host plugs into SceneNavigator before calling the entry).
  std::string levelId;
  // The game's random generator is seeded with this; unset, it is seeded
  // from the clock, so each launch deals a different board.
  std::optional<long> seed;
  // Opens this screen instead of a level or the map (screenshots, checks):
  // "role-growth". "" = the level or the map.
  std::string scene;
};

// Seeds the random generator once, fixes the frame interval and the design
// resolution (720 x 1280, fixed height), appends "studio" to the search paths, selects 2D projection,
// hooks the background / foreground reactions and runs the first scene.
// False when the first scene could not be made.
bool QuillmereAppEntry(const AppOptions& options);

// Ends the game: the running scene and the sounds (the host calls it after
// its frame loop).
void QuillmereAppExit();
