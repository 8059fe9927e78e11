/*
 * Binds the columns of the player role growth table to the members of CiPlayerRoleGrowth, for
 * Convert in the header to apply to the rows.
 */
#include "data/CsvTableConvertPlayerRoleGrowth.h"

const CsvColumnTable<CiPlayerRoleGrowth>& CsvTableConvertPlayerRoleGrowth::Columns() {
  using C = CiPlayerRoleGrowth;
  // The compiler checks that the member exists but not that the text beside it agrees, so a new
  // column needs both halves compared by eye.
  static const CsvColumnTable<CiPlayerRoleGrowth> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Grade", &C::Grade),
      CsvBind("Skin", &C::Skin),
      CsvBind("Material1", &C::Material1),
      CsvBind("Material2", &C::Material2),
      CsvBind("AttackValue", &C::AttackValue),
      CsvBind("IconId", &C::IconId),
      CsvBind("SkillIconId", &C::SkillIconId),
      CsvBind("SkillNeed", &C::SkillNeed),
      CsvBind("SkillEntityId", &C::SkillEntityId),
      CsvBind("SkillFormNames", &C::SkillFormNames),
      CsvBind("SkillPromptIconId", &C::SkillPromptIconId),
      CsvBind("SkillAdditionalAttackValue", &C::SkillAdditionalAttackValue),
      CsvBind("SkillDescription", &C::SkillDescription),
      CsvBind("RoleDescription", &C::RoleDescription),
  };
  return columns;
}

QM_CONFIG_TABLE("config/player_role_growth.csv", CsvTableConvertPlayerRoleGrowth, TablePlayerRoleGrowth);
