#pragma once
// The reward of one sign-in day (rows "0" to "6").
// Row of "config/daily_reward.csv"; members follow the file's columns, in order.
#include <string>

struct CiDailyReward {
  std::string Id;
  int Gold = 0;
  int Diamond = 0;
  int GrowthMaterial1 = 0;
  int GrowthMaterial2 = 0;
  int UnlimitedEnergy = 0;  // seconds
  std::string PlayerRoleId;
};
