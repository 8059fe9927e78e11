#pragma once
// Converter of "config/daily_reward.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableDailyReward.h"

struct CsvTableConvertDailyReward {
  static const CsvColumnTable<CiDailyReward>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableDailyReward& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
