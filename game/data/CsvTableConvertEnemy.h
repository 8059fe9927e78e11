#pragma once
// Converter of "config/enemy.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableEnemy.h"

struct CsvTableConvertEnemy {
  static const CsvColumnTable<CiEnemy>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableEnemy& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
