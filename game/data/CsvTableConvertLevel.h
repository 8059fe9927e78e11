#pragma once
// Converter of "config/level.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLevel.h"

struct CsvTableConvertLevel {
  static const CsvColumnTable<CiLevel>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableLevel& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
