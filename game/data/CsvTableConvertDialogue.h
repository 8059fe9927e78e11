#pragma once
// Converter of "config/dialogue.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableDialogue.h"

struct CsvTableConvertDialogue {
  static const CsvColumnTable<CiDialogue>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableDialogue& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
