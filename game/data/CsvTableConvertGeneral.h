#pragma once
// Converter of "config/general.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableGeneral.h"

struct CsvTableConvertGeneral {
  static const CsvColumnTable<CiGeneral>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableGeneral& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
