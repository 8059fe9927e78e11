/*
 * Pairs the Id and FileName columns with CiArmatureLoadInfo members and ties
 * config/armature_load_info.csv to TableArmatureLoadInfo through this converter.
 */
#include "data/CsvTableConvertArmatureLoadInfo.h"

const CsvColumnTable<CiArmatureLoadInfo>& CsvTableConvertArmatureLoadInfo::Columns() {
  using C = CiArmatureLoadInfo;
  static const CsvColumnTable<CiArmatureLoadInfo> columns{
      CsvBind("Id", &C::Id),
      CsvBind("FileName", &C::FileName),
  };
  return columns;
}

QM_CONFIG_TABLE("config/armature_load_info.csv", CsvTableConvertArmatureLoadInfo, TableArmatureLoadInfo);
