#pragma once
// Every way out of a level or the lottery goes through here: the entity and
// role caches are emptied and unused textures dropped, then the navigator
// makes the next scene. Without a navigator slot the running scene is
// replaced by an empty one, so nothing of the old scene keeps running.
#include <string>

class SceneLeave {
 public:
  static void CleanUp();
  static void ToWorldMap();
  static void ToLottery();
  // False when the level could not start (not enough energy).
  static bool ToLevel(const std::string& levelId);
};
