#pragma once
// Converter of "config/player_role.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRole.h"

struct CsvTableConvertPlayerRole {
  static const CsvColumnTable<CiPlayerRole>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TablePlayerRole& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
