#pragma once
// Plugs the world map into the rest of the game at start-up: the scene
// changes lower code asks for ("back to the map", "into a level") and, while
// no end-of-level windows are plugged in, a level's end that goes back to
// the map by itself.
class WorldMapSetup {
 public:
  // Seconds the ended level stays on screen before the map comes back.
  static constexpr float kReturnDelay = 1.0f;

  static void Install();
  // The map as the running scene (replaced at the next frame); false when
  // its layout could not be built.
  static bool OpenWorldMap();
};
