/*
 * Picks the owned role that suits a level best and spends the profile's materials on it.
 * MostUsefulRole ranks the roles by a score tuple, and SpendOn repeats single upgrades on the
 * chosen id until the rule in UpgradeTest or the commit refuses. All state lives in the user
 * profile, which is read again for each step.
 */
#include "growth/UpgradeAdvisor.h"

#include <map>
#include <tuple>

#include "data/CiLevel.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "growth/RoleGrowthProfile.h"
#include "growth/UpgradeTest.h"
#include "player/UserData.h"

std::string UpgradeAdvisor::MostUsefulRole(const CiLevel& level) {
  const UserData* profile = Singleton<UserData>::GetInstance();
  std::string best;
  std::tuple<int, int, int> bestScore{-1, -1, 0};
  // Copied into an ordered map so the roles come in id order; with the strict comparison below,
  // the smallest id wins a full tie.
  std::map<std::string, RoleInfo> owned(profile->GetOwnedRoles().begin(), profile->GetOwnedRoles().end());
  for (const auto& [id, info] : owned) {
    const CiPlayerRole* row = TablePlayerRole::GetInstance()->Find(id);
    if (row == nullptr) continue;
    const std::string piece = "Elimination" + row->Color;
    int target = 0, weight = 0;
    // A target name without a matching value adds nothing, as the two lists may differ in length.
    for (size_t i = 0; i < level.TargetNames.size(); ++i)
      if (level.TargetNames[i] == piece && i < level.TargetValues.size()) target += level.TargetValues[i];
    for (size_t i = 0; i < level.EliminationIds.size(); ++i)
      if (level.EliminationIds[i] == piece && i < level.EliminationAppearingProbabilities.size())
        weight += level.EliminationAppearingProbabilities[i];
    if (target == 0 && weight == 0) continue;
    // Lower grades first among equals: negated so the larger tuple wins.
    const std::tuple<int, int, int> score{target, weight, -info.Grade};
    // Tuples compare left to right: (10, 30, -2) beats (10, 30, -3), but (11, 0, -9) beats both.
    if (score > bestScore) {
      bestScore = score;
      best = id;
    }
  }
  return best;
}

int UpgradeAdvisor::SpendOn(const std::string& roleId) {
  int gained = 0;
  while (UpgradeTest::CanUpgrade(roleId)) {
    const int grade = Singleton<UserData>::GetInstance()->GetOwnedRoles().at(roleId).Grade;
    const auto rows = TablePlayerRoleGrowth::GetInstance()->GradesOf(roleId);
    // CanUpgrade has just proved that the role is owned and its grade lies from 1 to one below the
    // row count, so the lookup and this index hold. Row grade - 1 carries the cost of leaving that
    // grade.
    const CiPlayerRoleGrowth* row = rows[static_cast<size_t>(grade - 1)];
    // Stopping on a refused commit keeps the loop from repeating the same step forever.
    if (!RoleGrowthProfile::CommitUpgrade(roleId, grade + 1, row->Material1, row->Material2)) break;
    ++gained;
  }
  return gained;
}

std::string UpgradeAdvisor::GradesText() {
  const UserData* profile = Singleton<UserData>::GetInstance();
  std::map<std::string, int> grades;
  for (const auto& [id, info] : profile->GetOwnedRoles()) {
    const std::string prefix = "PlayerRole";
    // Only a leading prefix is cut; other ids stay whole.
    grades[id.compare(0, prefix.size(), prefix) == 0 ? id.substr(prefix.size()) : id] = info.Grade;
  }
  std::string text;
  for (const auto& [name, grade] : grades) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(grade);
  return text;
}
