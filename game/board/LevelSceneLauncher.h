#pragma once
// How a configured level becomes the running scene. The level scene sets
// the real launcher (door transition, then a new level scene); until then
// the default replaces the running scene with an empty one named
// "SceneGameplay", which is enough for tools and tests to see that a level
// was started.
#include <functional>
#include <string>

class LevelSceneLauncher {
 public:
  using Launcher = std::function<void(const std::string& levelId)>;

  static void Launch(const std::string& levelId);
  // Null restores the default.
  static void SetLauncher(Launcher launcher);
  static const char* DefaultSceneName() { return "SceneGameplay"; }
};
