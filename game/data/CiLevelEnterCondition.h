#pragma once
// The gate in front of a level (id = level id).
// Row of "config/level_enter_condition.csv"; members follow the file's columns, in order.
#include <string>

struct CiLevelEnterCondition {
  std::string Id;
  int ConditionRoleTotal = 0;
  int ConditionGradeRoleTotal = 0;
  int ConditionGrade = 0;
  int ConditionDiamond = 0;
};
