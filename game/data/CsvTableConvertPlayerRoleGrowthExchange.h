#pragma once
// Converter of "config/player_role_growth_exchange.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleGrowthExchange.h"

struct CsvTableConvertPlayerRoleGrowthExchange {
  static const CsvColumnTable<CiPlayerRoleGrowthExchange>& Columns();
  static void Convert(const CsvKeyedTable& rows, TablePlayerRoleGrowthExchange& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
