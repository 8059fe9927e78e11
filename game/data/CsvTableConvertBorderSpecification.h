#pragma once
// Converter of "config/border_specification.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableBorderSpecification.h"

struct CsvTableConvertBorderSpecification {
  static const CsvColumnTable<CiBorderSpecification>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableBorderSpecification& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
