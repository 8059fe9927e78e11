#pragma once
// Converter of "config/player_role_growth.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleGrowth.h"

struct CsvTableConvertPlayerRoleGrowth {
  static const CsvColumnTable<CiPlayerRoleGrowth>& Columns();
  static void Convert(const CsvKeyedTable& rows, TablePlayerRoleGrowth& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
