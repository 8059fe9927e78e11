/*
 * Decides whether a role can go up a grade. CanUpgradeWith holds the rule on plain numbers,
 * CanUpgrade feeds it from the profile and the growth table, and GetUpgradeable applies that to
 * each owned role. Nothing is changed or spent here.
 */
#include "growth/UpgradeTest.h"

#include "data/CiPlayerRoleGrowth.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "player/UserData.h"

bool UpgradeTest::CanUpgradeWith(const std::vector<const CiPlayerRoleGrowth*>& grades, int grade, int material1,
                                 int material2) {
  // The cap is the highest grade with a row, never a constant.
  if (grade < 1 || grade >= static_cast<int>(grades.size())) return false;
  // With five rows, grade 4 reads index 3 and may go up, while grade 5 was refused above. Holding
  // exactly the cost is enough.
  const CiPlayerRoleGrowth* row = grades[grade - 1];
  return material1 >= row->Material1 && material2 >= row->Material2;
}

bool UpgradeTest::CanUpgrade(const std::string& roleId) {
  const UserData* profile = Singleton<UserData>::GetInstance();
  auto owned = profile->GetOwnedRoles().find(roleId);
  if (owned == profile->GetOwnedRoles().end()) return false;
  return CanUpgradeWith(TablePlayerRoleGrowth::GetInstance()->GradesOf(roleId), owned->second.Grade,
                        profile->GetGrowthMaterial1(), profile->GetGrowthMaterial2());
}

std::map<std::string, CiPlayerRole> UpgradeTest::GetUpgradeable() {
  std::map<std::string, CiPlayerRole> out;
  for (const auto& [id, info] : Singleton<UserData>::GetInstance()->GetOwnedRoles()) {
    if (!CanUpgrade(id)) continue;
    // A role without a table row is left out, even if its materials suffice.
    if (const CiPlayerRole* row = TablePlayerRole::GetInstance()->Find(id)) out.emplace(id, *row);
  }
  return out;
}
