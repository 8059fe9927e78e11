#pragma once
// Reads a content file by name through the engine's search paths.
#include <string>

class DataReader {
 public:
  // The whole file, or "" when it is missing.
  static std::string GetString(const std::string& path);
  // False when the file cannot be found or read (out untouched).
  static bool Read(const std::string& path, std::string& out);
};
