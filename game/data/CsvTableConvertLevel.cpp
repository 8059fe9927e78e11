/*
 * Describes how a row of config/level.csv fills a CiLevel and ties that path to TableLevel; map
 * files and music are held as names and ids, not loaded here.
 */
#include "data/CsvTableConvertLevel.h"

const CsvColumnTable<CiLevel>& CsvTableConvertLevel::Columns() {
  using C = CiLevel;
  // EliminationIds and EliminationAppearingProbabilities are bound one by one, as are TargetNames
  // and TargetValues. Nothing in this list relates one column to the other.
  static const CsvColumnTable<CiLevel> columns{
      CsvBind("Id", &C::Id),
      CsvBind("MapFileName", &C::MapFileName),
      CsvBind("MapPosition", &C::MapPosition),
      CsvBind("SceneMapFileName", &C::SceneMapFileName),
      CsvBind("SceneMapPosition", &C::SceneMapPosition),
      CsvBind("Steps", &C::Steps),
      CsvBind("EliminationIds", &C::EliminationIds),
      CsvBind("EliminationAppearingProbabilities", &C::EliminationAppearingProbabilities),
      CsvBind("TargetNames", &C::TargetNames),
      CsvBind("TargetValues", &C::TargetValues),
      CsvBind("Description", &C::Description),
      CsvBind("ActionPoints", &C::ActionPoints),
      CsvBind("ObtainedLotteryChance", &C::ObtainedLotteryChance),
      CsvBind("DiamondsToConverToLotteryChance", &C::DiamondsToConverToLotteryChance),
      CsvBind("BgmId", &C::BgmId),
      CsvBind("Name", &C::Name),
  };
  return columns;
}

QM_CONFIG_TABLE("config/level.csv", CsvTableConvertLevel, TableLevel);
