/*
 * Passes reading on to Csv::ReadAll and writing to the engine's atomic write.
 */
#include "data/FileAccess.h"

#include <string_view>

#include "data/Csv.h"
#include "engine/FileUtils.h"

bool FileAccess::ReadAll(const std::string& path, std::string& out) { return Csv::ReadAll(path, out); }

bool FileAccess::WriteToFile(const std::string& path, const char* data, size_t length) {
  // The view carries the length, so data may contain NUL bytes and needs no terminator.
  return engine::writeFileAtomic(path, std::string_view(data, length));
}
