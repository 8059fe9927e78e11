#pragma once
// Converter of "config/rotary_table.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableRotaryTable.h"

struct CsvTableConvertRotaryTable {
  static const CsvColumnTable<CiRotaryTable>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableRotaryTable& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
