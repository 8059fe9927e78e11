#pragma once
// One drawn prize: a currency ("Diamond", "Gold", "GrowthMaterial1",
// "GrowthMaterial2") with its amount, a role id (count 1), "Empty" (the
// roll won nothing) or "None" (the slot was never drawn).
#include <string>

struct LotteryRetItem {
  std::string name = "None";
  int count = 0;
  std::string icon;

  // Whether the prize gives the player anything.
  bool IsPrize() const { return name != "None" && name != "Empty" && !name.empty(); }
};
