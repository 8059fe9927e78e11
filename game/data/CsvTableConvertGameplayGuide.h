#pragma once
// Converter of "config/gameplay_guide.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableGameplayGuide.h"

struct CsvTableConvertGameplayGuide {
  static const CsvColumnTable<CiGameplayGuide>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableGameplayGuide& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
