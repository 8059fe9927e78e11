#pragma once
// The lottery's bonus groups of a level (id = level id).
// Row of "config/loot/loot.csv"; members follow the file's columns, in order.
#include <string>

struct CiLoot {
  static constexpr int kSlots = 12;
  // Bonus group of slot n (1 to 12); empty for an empty slot or n outside.
  const std::string& BonusIdOfSlot(int slot) const {
    static const std::string none;
    const std::string* slots[kSlots] = {&BonusID1, &BonusID2, &BonusID3, &BonusID4,  &BonusID5,  &BonusID6,
                                        &BonusID7, &BonusID8, &BonusID9, &BonusID10, &BonusID11, &BonusID12};
    return slot >= 1 && slot <= kSlots ? *slots[slot - 1] : none;
  }

  std::string Id;
  std::string BonusID1;
  std::string BonusID2;
  std::string BonusID3;
  std::string BonusID4;
  std::string BonusID5;
  std::string BonusID6;
  std::string BonusID7;
  std::string BonusID8;
  std::string BonusID9;
  std::string BonusID10;
  std::string BonusID11;
  std::string BonusID12;
};
