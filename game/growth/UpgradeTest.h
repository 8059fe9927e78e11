#pragma once
// Which owned roles can go up a grade now: the upgrade hints of the map
// menu and of the growth scene count them.
#include <map>
#include <string>
#include <vector>

#include "data/CiPlayerRole.h"

struct CiPlayerRoleGrowth;

class UpgradeTest {
 public:
  // Owned, below the highest grade the growth rows give, and the profile
  // holds the current grade row's materials.
  static bool CanUpgrade(const std::string& roleId);
  // Role id -> a copy of its PlayerRole row, for every such role.
  static std::map<std::string, CiPlayerRole> GetUpgradeable();

  // The rule on plain numbers: the role's grade rows in grade order
  // (index 0 = grade 1), its grade and the held materials.
  static bool CanUpgradeWith(const std::vector<const CiPlayerRoleGrowth*>& grades, int grade, int material1,
                             int material2);
};
