#pragma once
// Converter of "config/bullet.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableBullet.h"

struct CsvTableConvertBullet {
  static const CsvColumnTable<CiBullet>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableBullet& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
