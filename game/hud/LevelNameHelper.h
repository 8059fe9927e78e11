#pragma once
// A level's display name: the localised text of its Level row's "Name",
// or the level id when that text is empty.
#include <string>

class LevelNameHelper {
 public:
  static std::string GetName(const std::string& levelId);
};
