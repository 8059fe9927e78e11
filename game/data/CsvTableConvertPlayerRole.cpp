/*
 * Binds the columns of the player role table to the members of CiPlayerRole and passes the file
 * path, the converter and the table type to QM_CONFIG_TABLE. Convert in the header calls Columns
 * and lets the returned bindings fill the table from the rows.
 */
#include "data/CsvTableConvertPlayerRole.h"

const CsvColumnTable<CiPlayerRole>& CsvTableConvertPlayerRole::Columns() {
  using C = CiPlayerRole;
  // Built on the first call only, and C++ makes that initialization thread-safe. Later calls
  // return the same object, so callers may hold the reference.
  static const CsvColumnTable<CiPlayerRole> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Name", &C::Name),
      CsvBind("Color", &C::Color),
      CsvBind("IdSprite", &C::IdSprite),
      CsvBind("AnimationId", &C::AnimationId),
      CsvBind("EffectId", &C::EffectId),
      CsvBind("AudioId", &C::AudioId),
      CsvBind("EliminationEntityIds", &C::EliminationEntityIds),
      CsvBind("CollectEffectPosition", &C::CollectEffectPosition),
      CsvBind("CollectFinishDelay", &C::CollectFinishDelay),
      CsvBind("BoundingBoxSize", &C::BoundingBoxSize),
      CsvBind("BoundingBoxCenterPosition", &C::BoundingBoxCenterPosition),
      CsvBind("AttackIds", &C::AttackIds),
      CsvBind("Hp", &C::Hp),
      CsvBind("HpMax", &C::HpMax),
      CsvBind("MoveSpeed", &C::MoveSpeed),
      CsvBind("SkillPromptPosition", &C::SkillPromptPosition),
      CsvBind("SkillLaunchPoint", &C::SkillLaunchPoint),
      CsvBind("SkillLaunchDelay", &C::SkillLaunchDelay),
      CsvBind("GrowthLoc", &C::GrowthLoc),
  };
  return columns;
}

QM_CONFIG_TABLE("config/player_role.csv", CsvTableConvertPlayerRole, TablePlayerRole);
