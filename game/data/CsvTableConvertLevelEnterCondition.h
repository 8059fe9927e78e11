#pragma once
// Converter of "config/level_enter_condition.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLevelEnterCondition.h"

struct CsvTableConvertLevelEnterCondition {
  static const CsvColumnTable<CiLevelEnterCondition>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableLevelEnterCondition& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
