/*
 * Probes the table for a role's grades from 1 upward, so a gap hides the grades after it.
 */
#include "data/TablePlayerRoleGrowth.h"

std::vector<const CiPlayerRoleGrowth*> TablePlayerRoleGrowth::GradesOf(const std::string& roleId) const {
  std::vector<const CiPlayerRoleGrowth*> rows;
  for (int grade = 1;; ++grade) {
    const CiPlayerRoleGrowth* row = Find(RowId(roleId, grade));
    if (!row) break;
    rows.push_back(row);
  }
  return rows;
}
