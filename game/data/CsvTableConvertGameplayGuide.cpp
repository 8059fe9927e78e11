/*
 * Maps the columns of config/gameplay_guide.csv onto CiGameplayGuide members; the guide refers to
 * its dialogues by id through the DialogueIds column.
 */
#include "data/CsvTableConvertGameplayGuide.h"

const CsvColumnTable<CiGameplayGuide>& CsvTableConvertGameplayGuide::Columns() {
  using C = CiGameplayGuide;
  static const CsvColumnTable<CiGameplayGuide> columns{
      CsvBind("Id", &C::Id),
      CsvBind("DialogueIds", &C::DialogueIds),
      CsvBind("EliminatingSequence", &C::EliminatingSequence),
  };
  return columns;
}

QM_CONFIG_TABLE("config/gameplay_guide.csv", CsvTableConvertGameplayGuide, TableGameplayGuide);
