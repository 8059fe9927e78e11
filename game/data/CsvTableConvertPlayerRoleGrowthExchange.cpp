/*
 * Binds the columns of the growth exchange table to the members of CiPlayerRoleGrowthExchange, for
 * Convert in the header to apply to the rows.
 */
#include "data/CsvTableConvertPlayerRoleGrowthExchange.h"

const CsvColumnTable<CiPlayerRoleGrowthExchange>& CsvTableConvertPlayerRoleGrowthExchange::Columns() {
  using C = CiPlayerRoleGrowthExchange;
  // Two groups of three like-named columns, told apart only by the digit after Material; keep text
  // and member in step.
  static const CsvColumnTable<CiPlayerRoleGrowthExchange> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Material1Range1", &C::Material1Range1),
      CsvBind("Material1Range2", &C::Material1Range2),
      CsvBind("DiamondsForMaterial1", &C::DiamondsForMaterial1),
      CsvBind("Material2Range1", &C::Material2Range1),
      CsvBind("Material2Range2", &C::Material2Range2),
      CsvBind("DiamondsForMaterial2", &C::DiamondsForMaterial2),
  };
  return columns;
}

QM_CONFIG_TABLE("config/player_role_growth_exchange.csv", CsvTableConvertPlayerRoleGrowthExchange,
                TablePlayerRoleGrowthExchange);
