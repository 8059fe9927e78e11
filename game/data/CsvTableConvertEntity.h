#pragma once
// Converter of "config/entity.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEntity.h"

struct CsvTableConvertEntity {
  static const CsvColumnTable<CiEntity>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableEntity& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
