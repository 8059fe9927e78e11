/*
 * Maps the columns of config/loot/loot.csv onto CiLoot members and ties that path to TableLoot.
 */
#include "data/CsvTableConvertLoot.h"

const CsvColumnTable<CiLoot>& CsvTableConvertLoot::Columns() {
  using C = CiLoot;
  // The bonus ids are twelve numbered members, not a list, so a thirteenth needs a new member in
  // CiLoot and a new binding here.
  static const CsvColumnTable<CiLoot> columns{
      CsvBind("Id", &C::Id),
      CsvBind("BonusID1", &C::BonusID1),
      CsvBind("BonusID2", &C::BonusID2),
      CsvBind("BonusID3", &C::BonusID3),
      CsvBind("BonusID4", &C::BonusID4),
      CsvBind("BonusID5", &C::BonusID5),
      CsvBind("BonusID6", &C::BonusID6),
      CsvBind("BonusID7", &C::BonusID7),
      CsvBind("BonusID8", &C::BonusID8),
      CsvBind("BonusID9", &C::BonusID9),
      CsvBind("BonusID10", &C::BonusID10),
      CsvBind("BonusID11", &C::BonusID11),
      CsvBind("BonusID12", &C::BonusID12),
  };
  return columns;
}

QM_CONFIG_TABLE("config/loot/loot.csv", CsvTableConvertLoot, TableLoot);
