#pragma once
// Converter of "config/effect.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEffect.h"

struct CsvTableConvertEffect {
  static const CsvColumnTable<CiEffect>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableEffect& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
