/*
 * Binds the columns of the rotary table to the members of CiRotaryTable, for Convert in the header
 * to apply to the rows.
 */
#include "data/CsvTableConvertRotaryTable.h"

const CsvColumnTable<CiRotaryTable>& CsvTableConvertRotaryTable::Columns() {
  using C = CiRotaryTable;
  // Static because Columns returns a reference, which must outlive the call.
  static const CsvColumnTable<CiRotaryTable> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Degree1", &C::Degree1),
      CsvBind("Degree2", &C::Degree2),
      CsvBind("Gold", &C::Gold),
      CsvBind("Diamond", &C::Diamond),
      CsvBind("GrowthMaterial1", &C::GrowthMaterial1),
      CsvBind("GrowthMaterial2", &C::GrowthMaterial2),
      CsvBind("PlayerRoleId", &C::PlayerRoleId),
  };
  return columns;
}

QM_CONFIG_TABLE("config/rotary_table.csv", CsvTableConvertRotaryTable, TableRotaryTable);
