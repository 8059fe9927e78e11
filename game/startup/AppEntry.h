#pragma once
// The game library's one entry point: the host calls it once the engine has
// launched (paths, backend and host methods already set up).
#include <optional>
#include <string>

struct AppOptions {
  // The level to go straight into once loaded; "" = the normal start (the
  // start prompt, then the world map, or the first run's intro).
  std::string levelId;
  // The game's random generator is seeded with this; unset, it is seeded
  // from the clock, so each launch deals a different board.
  std::optional<long> seed;
  // A first run goes to the map without the intro and demo level.
  bool skipIntro = false;
  // Nobody can tap (a headless run): the start prompt goes on by itself.
  bool autoStart = false;
  // A run of a fixed number of frames: frames wait for the loading thread,
  // so the same frame shows the same thing on any machine.
  bool waitForLoading = false;
  // Opens this screen once loaded instead of a level or the map
  // (screenshots, checks): "role-growth" or "role-growth:ROLE".
  std::string scene;
};

// Seeds the random generator once, fixes the frame interval and the design
// resolution (720 x 1280, fixed height), appends "studio" to the search
// paths, selects 2D projection, hooks the background / foreground reactions
// and runs the loading screen as the first scene. False when it could not
// be made.
bool QuillmereAppEntry(const AppOptions& options);

// The level or screen the options asked for could not be opened once the
// loading ended (an unknown level, a missing table): the host leaves.
bool QuillmereStartFailed();

// Ends the game: waits for a loading thread still at work, ends the
// analytics session, the running scene and the sounds (the host calls it
// after its frame loop).
void QuillmereAppExit();
