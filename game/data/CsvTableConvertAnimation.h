#pragma once
// Converter of "config/animation.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableAnimation.h"

struct CsvTableConvertAnimation {
  static const CsvColumnTable<CiAnimation>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableAnimation& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
