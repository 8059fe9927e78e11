#pragma once
#include <string>
#include <vector>

#include "data/CiPlayerRoleGrowth.h"
#include "data/ConfigTable.h"

class TablePlayerRoleGrowth : public ConfigTable<CiPlayerRoleGrowth> {
 public:
  static TablePlayerRoleGrowth* GetInstance() { return Singleton<TablePlayerRoleGrowth>::GetInstance(); }

  static std::string RowId(const std::string& roleId, int grade) { return roleId + "_" + std::to_string(grade); }
  // The grade rows of a role: "<role>_1", "<role>_2", ... up to the first
  // missing grade; their count is the role's highest grade.
  std::vector<const CiPlayerRoleGrowth*> GradesOf(const std::string& roleId) const;
};
