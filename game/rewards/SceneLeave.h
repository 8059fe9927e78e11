#pragma once
// Every way out of a level or the lottery goes through here: the entity and
// role caches are emptied and unused textures dropped, then the navigator
// makes the next scene. Without a navigator slot the running scene is
// replaced by an empty one, so nothing of the old scene keeps running.
#include <string>

class SceneLeave {
 public:
  static void CleanUp();
  // Whether CleanUp keeps the entity and role pools (off by default: the
  // map and the lottery want the memory back). The headless runner keeps
  // them, since its next run builds the same level again from them.
  static void SetPoolsKept(bool kept);
  static void ToWorldMap();
  static void ToLottery();
  // False when the level could not start (not enough energy).
  static bool ToLevel(const std::string& levelId);
};
