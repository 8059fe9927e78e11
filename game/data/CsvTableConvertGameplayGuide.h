#pragma once
// Converter of "config/gameplay_guide.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableGameplayGuide.h"

struct CsvTableConvertGameplayGuide {
  static const CsvColumnTable<CiGameplayGuide>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableGameplayGuide& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
