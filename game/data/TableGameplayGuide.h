#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/CiGameplayGuide.h"
#include "data/ConfigTable.h"

class TableGameplayGuide : public ConfigTable<CiGameplayGuide> {
 public:
  static TableGameplayGuide* GetInstance() { return Singleton<TableGameplayGuide>::GetInstance(); }

  // Ids read "<level>.<step>": the rows grouped by level, each group ordered
  // by step read as a decimal number (3.2 before 3.10). An id without "." is
  // not a step and is left out.
  std::map<std::string, std::vector<const CiGameplayGuide*>> StepsByLevel() const;
  std::vector<const CiGameplayGuide*> StepsOfLevel(const std::string& levelId) const;

  // Splits an id into level and step; false when it has no ".".
  static bool SplitId(const std::string& id, std::string& levelId, int& step);
};
