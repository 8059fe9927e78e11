#include "data/CsvTableConvertLootBonus.h"

#include "data/TableLinks.h"

const CsvColumnTable<CiLootBonus>& CsvTableConvertLootBonus::Columns() {
  using C = CiLootBonus;
  static const CsvColumnTable<CiLootBonus> columns{
      CsvBind("Id", &C::Id),     CsvBind("ItemID", &C::ItemID), CsvBind("Num", &C::Num),
      CsvBind("Rate", &C::Rate), CsvBind("Icon", &C::Icon),
  };
  return columns;
}

// The bonus file is the last one the loader reads: once it is in, every table
// is, and the links between them are resolved.
static const bool qmConfigTableLootBonus =
    ConfigConverterRegistry::Add("config/loot/bonus.csv", [](const CsvKeyedTable& rows, const std::string& source) {
      CsvTableConvertLootBonus::Convert(rows, *TableLootBonus::GetInstance(), source);
      TableLinks::Resolve();
    });
