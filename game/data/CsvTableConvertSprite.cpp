/*
 * Binds the columns of the sprite table to the members of CiSprite, for Convert in the header to
 * apply to the rows.
 */
#include "data/CsvTableConvertSprite.h"

const CsvColumnTable<CiSprite>& CsvTableConvertSprite::Columns() {
  using C = CiSprite;
  // One shared binding list, built on first use and const afterwards.
  static const CsvColumnTable<CiSprite> columns{
      CsvBind("Id", &C::Id),
      CsvBind("FileName", &C::FileName),
      CsvBind("Position", &C::Position),
      CsvBind("Opacity", &C::Opacity),
      CsvBind("Scale", &C::Scale),
      CsvBind("LocalZOrder", &C::LocalZOrder),
      CsvBind("GlobalZOrder", &C::GlobalZOrder),
      CsvBind("AnchorPoint", &C::AnchorPoint),
      CsvBind("Rotation", &C::Rotation),
  };
  return columns;
}

QM_CONFIG_TABLE("config/sprite.csv", CsvTableConvertSprite, TableSprite);
