#pragma once
// Converter of "config/audio.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableAudio.h"

struct CsvTableConvertAudio {
  static const CsvColumnTable<CiAudio>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableAudio& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
