#pragma once
// Converter of "config/entity.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEntity.h"

struct CsvTableConvertEntity {
  static const CsvColumnTable<CiEntity>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableEntity& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
