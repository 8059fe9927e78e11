#pragma once
// Converter of "config/enemy.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEnemy.h"

struct CsvTableConvertEnemy {
  static const CsvColumnTable<CiEnemy>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableEnemy& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
