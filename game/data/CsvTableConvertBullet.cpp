/*
 * Maps the columns of config/bullet.csv onto CiBullet members. A new column needs both a member in
 * CiBullet and a binding in this list.
 */
#include "data/CsvTableConvertBullet.h"

const CsvColumnTable<CiBullet>& CsvTableConvertBullet::Columns() {
  using C = CiBullet;
  static const CsvColumnTable<CiBullet> columns{
      CsvBind("Id", &C::Id),
      CsvBind("IdSprite", &C::IdSprite),
      CsvBind("AnimationId", &C::AnimationId),
      CsvBind("EffectParticle", &C::EffectParticle),
      CsvBind("EffectAnimation", &C::EffectAnimation),
      CsvBind("Speed", &C::Speed),
  };
  return columns;
}

QM_CONFIG_TABLE("config/bullet.csv", CsvTableConvertBullet, TableBullet);
