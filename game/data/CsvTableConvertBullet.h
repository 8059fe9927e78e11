#pragma once
// Converter of "config/bullet.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableBullet.h"

struct CsvTableConvertBullet {
  static const CsvColumnTable<CiBullet>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableBullet& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
