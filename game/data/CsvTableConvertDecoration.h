#pragma once
// Converter of "config/decoration.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableDecoration.h"

struct CsvTableConvertDecoration {
  static const CsvColumnTable<CiDecoration>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableDecoration& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
