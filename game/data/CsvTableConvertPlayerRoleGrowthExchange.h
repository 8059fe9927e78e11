#pragma once
// Converter of "config/player_role_growth_exchange.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleGrowthExchange.h"

struct CsvTableConvertPlayerRoleGrowthExchange {
  static const CsvColumnTable<CiPlayerRoleGrowthExchange>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TablePlayerRoleGrowthExchange& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
