#pragma once
// Opens the world map; InstallWorldMap (worldmap/WorldMapInstall.h) plugs
// it into the navigator.
class WorldMapSetup {
 public:
  // The map as the running scene (replaced at the next frame); false when
  // its layout could not be built.
  static bool OpenWorldMap();
};
