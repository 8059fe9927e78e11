#pragma once
// Converter of "config/sprite.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableSprite.h"

struct CsvTableConvertSprite {
  static const CsvColumnTable<CiSprite>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableSprite& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
