#pragma once
#include <cstddef>
#include <string>

class FileAccess {
 public:
  // Whole file in binary mode; false when it cannot be opened or read.
  static bool ReadAll(const std::string& path, std::string& out);
  // Writes the whole file atomically (the old file stays on failure);
  // false when the write failed.
  static bool WriteToFile(const std::string& path, const char* data, size_t length);
};
