#pragma once
// Converter of "config/dialogue.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableDialogue.h"

struct CsvTableConvertDialogue {
  static const CsvColumnTable<CiDialogue>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableDialogue& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
