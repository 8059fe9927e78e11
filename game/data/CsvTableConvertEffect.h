#pragma once
// Converter of "config/effect.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEffect.h"

struct CsvTableConvertEffect {
  static const CsvColumnTable<CiEffect>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableEffect& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
