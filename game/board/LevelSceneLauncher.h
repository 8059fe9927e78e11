#pragma once
// How a configured level becomes the running scene: through
// BoardSlots::launchLevel (door transition, then a new level scene); while
// it is empty, the running scene is replaced with an empty one named
// "SceneGameplay", which is enough for tools and tests to see that a level
// was started.
#include <string>

class LevelSceneLauncher {
 public:
  static void Launch(const std::string& levelId);
  static const char* DefaultSceneName() { return "SceneGameplay"; }
};
