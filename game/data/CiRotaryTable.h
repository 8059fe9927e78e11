#pragma once
// A prize of the wheel, won between two rotations (both included).
// Row of "config/rotary_table.csv"; members follow the file's columns, in order.
#include <string>

struct CiRotaryTable {
  std::string Id;
  float Degree1 = 0;
  float Degree2 = 0;
  int Gold = 0;
  int Diamond = 0;
  int GrowthMaterial1 = 0;
  int GrowthMaterial2 = 0;
  std::string PlayerRoleId;
};
