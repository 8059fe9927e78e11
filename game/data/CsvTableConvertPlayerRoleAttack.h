#pragma once
// Converter of "config/player_role_attack.csv" (see CsvTableConvert.h for the pattern).
#include <string>

#include "data/CsvTableConvert.h"
#include "data/TablePlayerRoleAttack.h"

struct CsvTableConvertPlayerRoleAttack {
  static const CsvColumnTable<CiPlayerRoleAttack>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TablePlayerRoleAttack& out, const std::string& source = {}) {
    Columns().Convert(rows, out, source);
  }
};
