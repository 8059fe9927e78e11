#pragma once
#include <string>
#include <vector>

class StringHelper {
 public:
  // Same rule as Parser::Split.
  static void Split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
  // Replaces the first occurrence of what only; an empty what inserts with at
  // the front.
  static std::string Replace(const std::string& text, const std::string& what, const std::string& with);
};
