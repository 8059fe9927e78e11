#pragma once
// Converter of "config/audio_event.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableAudioEvent.h"

struct CsvTableConvertAudioEvent {
  static const CsvColumnTable<CiAudioEvent>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableAudioEvent& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
