#pragma once
// Converter of "config/loot/item.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLootItem.h"

struct CsvTableConvertLootItem {
  static const CsvColumnTable<CiLootItem>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableLootItem& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
