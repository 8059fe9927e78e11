/*
 * Describes how a row of config/enemy.csv fills a CiEnemy and ties that path to TableEnemy, with
 * one shared column list behind each conversion.
 */
#include "data/CsvTableConvertEnemy.h"

const CsvColumnTable<CiEnemy>& CsvTableConvertEnemy::Columns() {
  using C = CiEnemy;
  // Hp and HpMax are filled from separate cells, and this list sets no relation between them. The
  // same holds for the bounding box size and its centre.
  static const CsvColumnTable<CiEnemy> columns{
      CsvBind("Id", &C::Id),
      CsvBind("IdSprite", &C::IdSprite),
      CsvBind("AnimationId", &C::AnimationId),
      CsvBind("EffectId", &C::EffectId),
      CsvBind("AudioId", &C::AudioId),
      CsvBind("BoundingBoxSize", &C::BoundingBoxSize),
      CsvBind("BoundingBoxCenterPosition", &C::BoundingBoxCenterPosition),
      CsvBind("Hp", &C::Hp),
      CsvBind("HpMax", &C::HpMax),
      CsvBind("HpBarPosition", &C::HpBarPosition),
      CsvBind("SkillLaunchPoint", &C::SkillLaunchPoint),
      CsvBind("SkillLaunchDelay", &C::SkillLaunchDelay),
      CsvBind("AttackResistanceColors", &C::AttackResistanceColors),
      CsvBind("AttackResistancePromptPosition", &C::AttackResistancePromptPosition),
  };
  return columns;
}

QM_CONFIG_TABLE("config/enemy.csv", CsvTableConvertEnemy, TableEnemy);
