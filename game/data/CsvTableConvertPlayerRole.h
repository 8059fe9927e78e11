#pragma once
// Converter of "config/player_role.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRole.h"

struct CsvTableConvertPlayerRole {
  static const CsvColumnTable<CiPlayerRole>& Columns();
  static void Convert(const CsvKeyedTable& rows, TablePlayerRole& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
