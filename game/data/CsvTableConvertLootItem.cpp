/*
 * Maps the columns of config/loot/item.csv onto CiLootItem members; links between tables are
 * resolved later, when the bonus file is converted.
 */
#include "data/CsvTableConvertLootItem.h"

const CsvColumnTable<CiLootItem>& CsvTableConvertLootItem::Columns() {
  using C = CiLootItem;
  static const CsvColumnTable<CiLootItem> columns{
      CsvBind("Id", &C::Id),   CsvBind("Type", &C::Type),         CsvBind("Name", &C::Name),
      CsvBind("Des", &C::Des), CsvBind("OriginID", &C::OriginID),
  };
  return columns;
}

QM_CONFIG_TABLE("config/loot/item.csv", CsvTableConvertLootItem, TableLootItem);
