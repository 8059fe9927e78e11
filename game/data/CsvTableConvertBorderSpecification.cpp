/*
 * Fills CiBorderSpecification rows, which hold their own Id and one further id for each of the
 * four sides, and ties the border CSV to its table.
 */
#include "data/CsvTableConvertBorderSpecification.h"

const CsvColumnTable<CiBorderSpecification>& CsvTableConvertBorderSpecification::Columns() {
  using C = CiBorderSpecification;
  static const CsvColumnTable<CiBorderSpecification> columns{
      CsvBind("Id", &C::Id),       CsvBind("LeftId", &C::LeftId),     CsvBind("RightId", &C::RightId),
      CsvBind("TopId", &C::TopId), CsvBind("BottomId", &C::BottomId),
  };
  return columns;
}

QM_CONFIG_TABLE("config/border_specification.csv", CsvTableConvertBorderSpecification, TableBorderSpecification);
