#pragma once
// Converter of "config/texture.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableTexture.h"

struct CsvTableConvertTexture {
  static const CsvColumnTable<CiTexture>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableTexture& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
