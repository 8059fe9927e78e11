#pragma once
// Converter of "config/loot/item.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLootItem.h"

struct CsvTableConvertLootItem {
  static const CsvColumnTable<CiLootItem>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableLootItem& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
