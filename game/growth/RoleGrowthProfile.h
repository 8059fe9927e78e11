#pragma once
// The profile's side of growing a role. Each change reaches the disk in one
// save, so a kill between spending and gaining loses neither.
#include <string>

#include "growth/DiamondExchangeIntoMaterialCalc.h"

class RoleGrowthProfile {
 public:
  // Spends the materials and stores the new grade of an owned role.
  // False (nothing changed) for a role not owned or costs above the
  // holdings; a failed write keeps the values in memory and reports it.
  static bool CommitUpgrade(const std::string& roleId, int newGrade, int material1Cost, int material2Cost);
  // Stores a grade without spending (the developer's degrade).
  static bool CommitGrade(const std::string& roleId, int grade);
  // Buys the offer with the profile's diamonds, saved at once.
  static DiamondExchangeIntoMaterialCalc::BuyResult BuyOffer(const MaterialOffer& offer);
};
