#pragma once
// Converter of "config/player_role_growth.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleGrowth.h"

struct CsvTableConvertPlayerRoleGrowth {
  static const CsvColumnTable<CiPlayerRoleGrowth>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TablePlayerRoleGrowth& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
