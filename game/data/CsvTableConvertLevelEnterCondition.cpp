/*
 * Maps the columns of config/level_enter_condition.csv onto CiLevelEnterCondition members. It only
 * carries the condition values over; deciding whether a level may be entered is not part of the
 * conversion.
 */
#include "data/CsvTableConvertLevelEnterCondition.h"

const CsvColumnTable<CiLevelEnterCondition>& CsvTableConvertLevelEnterCondition::Columns() {
  using C = CiLevelEnterCondition;
  static const CsvColumnTable<CiLevelEnterCondition> columns{
      CsvBind("Id", &C::Id),
      CsvBind("ConditionRoleTotal", &C::ConditionRoleTotal),
      CsvBind("ConditionGradeRoleTotal", &C::ConditionGradeRoleTotal),
      CsvBind("ConditionGrade", &C::ConditionGrade),
      CsvBind("ConditionDiamond", &C::ConditionDiamond),
  };
  return columns;
}

QM_CONFIG_TABLE("config/level_enter_condition.csv", CsvTableConvertLevelEnterCondition, TableLevelEnterCondition);
