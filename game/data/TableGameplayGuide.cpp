/*
 * Turns the guide rows, which the table holds in no useful order, into ordered step lists per
 * level by taking the level and step out of the row ids. The lists point at the table's own rows,
 * so they must not be used after those rows are erased or the table is emptied.
 */
#include "data/TableGameplayGuide.h"

#include <algorithm>

#include "data/Parser.h"

// "3.10" gives level "3" and step 10; parts after the second are ignored.
bool TableGameplayGuide::SplitId(const std::string& id, std::string& levelId, int& step) {
  std::vector<std::string> parts;
  Parser::Split(id, ".", parts);
  if (parts.size() < 2) return false;
  levelId = parts[0];
  step = 0;
  Parser::ParseInt(parts[1], step);
  return true;
}

std::map<std::string, std::vector<const CiGameplayGuide*>> TableGameplayGuide::StepsByLevel() const {
  std::map<std::string, std::vector<std::pair<int, const CiGameplayGuide*>>> groups;
  for (auto& [id, row] : *this) {
    std::string level;
    int step = 0;
    if (SplitId(id, level, step)) groups[level].emplace_back(step, &row);
  }
  std::map<std::string, std::vector<const CiGameplayGuide*>> out;
  for (auto& [level, steps] : groups) {
    // Equal step numbers ("3.1" and "3.01") fall back to the id, so the order
    // never depends on the hash order.
    std::sort(steps.begin(), steps.end(),
              [](auto& a, auto& b) { return a.first != b.first ? a.first < b.first : a.second->Id < b.second->Id; });
    auto& list = out[level];
    for (auto& s : steps) list.push_back(s.second);
  }
  return out;
}

std::vector<const CiGameplayGuide*> TableGameplayGuide::StepsOfLevel(const std::string& levelId) const {
  // Groups and sorts the whole table on each call, so fetch StepsByLevel() once when walking many
  // levels.
  auto all = StepsByLevel();
  auto it = all.find(levelId);
  return it == all.end() ? std::vector<const CiGameplayGuide*>{} : it->second;
}
