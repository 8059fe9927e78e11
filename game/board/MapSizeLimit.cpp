/*
 * Checks map sizes against the board and stage limits and reads a size from a map file without
 * loading the map. ReadSize resolves the path and caches the parsed size under it; the Problem
 * functions turn a width and height into a message or an empty string.
 */
#include "board/MapSizeLimit.h"

#include <tinyxml2.h>

#include "engine/FileUtils.h"
#include "engine/ParsedCache.h"

namespace {
// Both bounds are inclusive: a board of 64 x 64 passes, while 65 x 1 or 0 x 10 gets the message.
std::string Problem(const char* what, const std::string& file, int width, int height, int maxW, int maxH) {
  if (width >= 1 && height >= 1 && width <= maxW && height <= maxH) return "";
  return file + ": the " + what + " is " + std::to_string(width) + " x " + std::to_string(height) +
         " cells; it must be between 1 x 1 and " + std::to_string(maxW) + " x " + std::to_string(maxH);
}
}  // namespace

std::string MapSizeLimit::BoardProblem(const std::string& file, int width, int height) {
  return Problem("board", file, width, height, kBoardMaxWidth, kBoardMaxHeight);
}

std::string MapSizeLimit::StageProblem(const std::string& file, int width, int height) {
  return Problem("stage", file, width, height, kStageMaxWidth, kStageMaxHeight);
}

namespace {
struct MapSize {
  int width = 0, height = 0;
};

bool ParseSize(const std::string& full, MapSize& size) {
  std::string text;
  if (!engine::FileUtils::getInstance()->readFile(full, text)) return false;
  // The size sits in the opening tag; the rest of the map is not needed.
  const size_t open = text.find("<map");
  if (open == std::string::npos) return false;
  const size_t close = text.find('>', open);
  if (close == std::string::npos) return false;
  std::string tag = text.substr(open, close - open);
  // The cut stops before the closing bracket. A slash left from a self-closing tag is dropped and
  // one is added back with the bracket, so either form parses as a complete element without the
  // map's contents.
  if (tag.back() == '/') tag.pop_back();
  tag += "/>";
  tinyxml2::XMLDocument doc;
  if (doc.Parse(tag.c_str(), tag.size()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) return false;
  // A missing or unreadable attribute becomes 0, which the size check rejects.
  size.width = doc.RootElement()->IntAttribute("width", 0);
  size.height = doc.RootElement()->IntAttribute("height", 0);
  return true;
}
}  // namespace

bool MapSizeLimit::ReadSize(const std::string& file, int& width, int& height) {
  if (file.empty()) return false;
  const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(file);
  if (full.empty()) return false;
  // Every build of a level asks again: the file is read once.
  static engine::ParsedCache<MapSize> sizes;
  auto size = sizes.get(full, [&](MapSize& parsed) { return ParseSize(full, parsed); });
  // On failure the caller's width and height stay as they were.
  if (size == nullptr) return false;
  width = size->width;
  height = size->height;
  return true;
}
