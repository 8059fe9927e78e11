/*
 * Binds the columns of config/dialogue.csv to CiDialogue members; the text itself is referred to
 * through the TextId column.
 */
#include "data/CsvTableConvertDialogue.h"

const CsvColumnTable<CiDialogue>& CsvTableConvertDialogue::Columns() {
  using C = CiDialogue;
  static const CsvColumnTable<CiDialogue> columns{
      CsvBind("Id", &C::Id),
      CsvBind("TextId", &C::TextId),
      CsvBind("Type", &C::Type),
  };
  return columns;
}

QM_CONFIG_TABLE("config/dialogue.csv", CsvTableConvertDialogue, TableDialogue);
