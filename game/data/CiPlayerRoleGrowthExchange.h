#pragma once
// Diamond prices of missing growth materials.
// Row of "config/player_role_growth_exchange.csv"; members follow the file's columns, in order.
#include <string>

struct CiPlayerRoleGrowthExchange {
  std::string Id;  // a number; rows are used in ascending numeric order
  int Material1Range1 = 0;
  int Material1Range2 = 0;
  int DiamondsForMaterial1 = 0;
  int Material2Range1 = 0;
  int Material2Range2 = 0;
  int DiamondsForMaterial2 = 0;
};
