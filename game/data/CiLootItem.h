#pragma once
// A lottery prize kind; "1" to "4" are the currencies.
// Row of "config/loot/item.csv"; members follow the file's columns, in order.
#include <string>

struct CiLootItem {
  std::string Id;
  std::string Type;
  std::string Name;
  std::string Des;
  std::string OriginID;  // role id of a role item
};
