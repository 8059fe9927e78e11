#pragma once
// Converter of "config/texture.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableTexture.h"

struct CsvTableConvertTexture {
  static const CsvColumnTable<CiTexture>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableTexture& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
