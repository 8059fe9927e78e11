#pragma once
// Converter of "config/loot/loot.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLoot.h"

struct CsvTableConvertLoot {
  static const CsvColumnTable<CiLoot>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableLoot& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
