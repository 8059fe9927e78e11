/*
 * Binds the two columns of the texture table to the members of CiTexture for the header's Convert.
 */
#include "data/CsvTableConvertTexture.h"

const CsvColumnTable<CiTexture>& CsvTableConvertTexture::Columns() {
  using C = CiTexture;
  static const CsvColumnTable<CiTexture> columns{
      CsvBind("Id", &C::Id),
      CsvBind("FileName", &C::FileName),
  };
  return columns;
}

QM_CONFIG_TABLE("config/texture.csv", CsvTableConvertTexture, TableTexture);
