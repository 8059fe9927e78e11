#pragma once
// Converter of "config/level_enter_condition.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableLevelEnterCondition.h"

struct CsvTableConvertLevelEnterCondition {
  static const CsvColumnTable<CiLevelEnterCondition>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableLevelEnterCondition& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
