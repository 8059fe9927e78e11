/*
 * Binds the columns of config/decoration.csv to CiDecoration members, using one static column list
 * that is shared by all conversions.
 */
#include "data/CsvTableConvertDecoration.h"

const CsvColumnTable<CiDecoration>& CsvTableConvertDecoration::Columns() {
  using C = CiDecoration;
  static const CsvColumnTable<CiDecoration> columns{
      CsvBind("Id", &C::Id),
      CsvBind("ArmatureDataName", &C::ArmatureDataName),
      CsvBind("Anim", &C::Anim),
  };
  return columns;
}

QM_CONFIG_TABLE("config/decoration.csv", CsvTableConvertDecoration, TableDecoration);
