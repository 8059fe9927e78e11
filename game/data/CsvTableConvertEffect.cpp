/*
 * Binds the columns of config/effect.csv to CiEffect members, with the particle and the animation
 * effect held in separate columns.
 */
#include "data/CsvTableConvertEffect.h"

const CsvColumnTable<CiEffect>& CsvTableConvertEffect::Columns() {
  using C = CiEffect;
  static const CsvColumnTable<CiEffect> columns{
      CsvBind("Id", &C::Id),
      CsvBind("EffectParticle", &C::EffectParticle),
      CsvBind("EffectAnimation", &C::EffectAnimation),
  };
  return columns;
}

QM_CONFIG_TABLE("config/effect.csv", CsvTableConvertEffect, TableEffect);
