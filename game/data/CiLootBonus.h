#pragma once
// One prize of a bonus group (id = group + "," + 1, 2, ...).
// Row of "config/loot/bonus.csv"; members follow the file's columns, in order.
#include <string>

struct CiLootBonus {
  std::string Id;
  std::string ItemID;
  int Num = 0;
  int Rate = 0;  // cumulative threshold out of 1000
  std::string Icon;
};
