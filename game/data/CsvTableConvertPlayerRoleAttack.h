#pragma once
// Converter of "config/player_role_attack.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleAttack.h"

struct CsvTableConvertPlayerRoleAttack {
  static const CsvColumnTable<CiPlayerRoleAttack>& Columns();
  static void Convert(const CsvKeyedTable& rows, TablePlayerRoleAttack& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
