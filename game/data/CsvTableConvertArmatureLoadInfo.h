#pragma once
// Converter of "config/armature_load_info.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableArmatureLoadInfo.h"

struct CsvTableConvertArmatureLoadInfo {
  static const CsvColumnTable<CiArmatureLoadInfo>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableArmatureLoadInfo& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
