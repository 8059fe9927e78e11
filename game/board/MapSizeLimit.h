#pragma once
// How big a level's maps may be. A board beyond 64 x 64 cells, or a stage
// beyond 256 x 64 tiles (stages run sideways through their waves), is a data
// error: the level is refused with a message instead of starting slowly or
// not at all.
#include <string>

class MapSizeLimit {
 public:
  static constexpr int kBoardMaxWidth = 64;
  static constexpr int kBoardMaxHeight = 64;
  static constexpr int kStageMaxWidth = 256;
  static constexpr int kStageMaxHeight = 64;

  // "" when the size is allowed, else the message naming the file.
  static std::string BoardProblem(const std::string& file, int width, int height);
  static std::string StageProblem(const std::string& file, int width, int height);

  // Reads only the size of a map file (search paths apply). False when the
  // file is missing or is not a map; nothing is logged.
  static bool ReadSize(const std::string& file, int& width, int& height);
};
