#pragma once
#include <string>
#include <vector>

#include "data/CiLootBonus.h"
#include "data/ConfigTable.h"

class TableLootBonus : public ConfigTable<CiLootBonus> {
 public:
  static TableLootBonus* GetInstance() { return Singleton<TableLootBonus>::GetInstance(); }

  // The rows of a bonus group: ids "<group>,1", "<group>,2", ... in order,
  // up to the first missing one.
  std::vector<const CiLootBonus*> Group(const std::string& group) const;

  // The prize of a roll x in [0, 1000): "Rate" is a cumulative threshold, so
  // the first row whose "Rate" exceeds x. Null when the rates end at or below
  // x (the rest of the range wins nothing).
  static const CiLootBonus* Pick(const std::vector<const CiLootBonus*>& rows, int roll);
};
