#pragma once
// Converter of "config/loot/bonus.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLootBonus.h"

struct CsvTableConvertLootBonus {
  static const CsvColumnTable<CiLootBonus>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableLootBonus& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
