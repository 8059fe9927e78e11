#pragma once
// Converter of "config/daily_reward.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TableDailyReward.h"

struct CsvTableConvertDailyReward {
  static const CsvColumnTable<CiDailyReward>& Columns();
  static void Convert(const CsvKeyedTable& rows, TableDailyReward& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
