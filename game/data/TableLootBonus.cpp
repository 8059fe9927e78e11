/*
 * Reads a bonus group as consecutively numbered rows and maps a roll onto them: with rates 200 and
 * 500, a roll of 200 takes the second row.
 */
#include "data/TableLootBonus.h"

std::vector<const CiLootBonus*> TableLootBonus::Group(const std::string& group) const {
  std::vector<const CiLootBonus*> rows;
  for (int n = 1;; ++n) {
    const CiLootBonus* row = Find(group + "," + std::to_string(n));
    if (!row) break;
    rows.push_back(row);
  }
  return rows;
}

const CiLootBonus* TableLootBonus::Pick(const std::vector<const CiLootBonus*>& rows, int roll) {
  for (auto* row : rows)
    if (row->Rate > roll) return row;
  return nullptr;
}
