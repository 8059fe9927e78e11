#pragma once
// Cell readers the column-binding tables cannot derive from a member type.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/Parser.h"

namespace CsvTableConvertRules {

// A cell of several lines: CR removed, split at LF, a trailing empty line
// dropped (so "a\nb\n" is two lines, not three).
inline std::vector<std::string> Lines(const std::string& cell) {
  std::string text;
  Parser::RemoveInvisible(cell, text);
  std::vector<std::string> lines;
  Parser::Split(text, "\n", lines);
  return lines;
}

template <class Item>
auto ReadLines(std::vector<std::string> Item::*member) {
  return [member](const std::string& cell, Item& item) { item.*member = Lines(cell); };
}

// Ids joined by "," kept as a map id -> empty text (the components look ids
// up in it). An empty cell leaves the map empty.
template <class Item>
auto ReadIdSet(std::unordered_map<std::string, std::string> Item::*member) {
  return [member](const std::string& cell, Item& item) {
    auto& ids = item.*member;
    ids.clear();
    if (cell.empty()) return;
    std::vector<std::string> pieces;
    Parser::Split(cell, ",", pieces);
    for (auto& id : pieces) ids.emplace(id, std::string());
  };
}

}  // namespace CsvTableConvertRules
