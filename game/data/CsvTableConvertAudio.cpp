/*
 * Describes how a row of config/audio.csv fills a CiAudio; the column list is built on the first
 * Columns call, then reused.
 */
#include "data/CsvTableConvertAudio.h"

const CsvColumnTable<CiAudio>& CsvTableConvertAudio::Columns() {
  using C = CiAudio;
  static const CsvColumnTable<CiAudio> columns{
      CsvBind("Id", &C::Id),
      CsvBind("FileName", &C::FileName),
      CsvBind("IsBackground", &C::IsBackground),
      CsvBind("IsLoop", &C::IsLoop),
  };
  return columns;
}

QM_CONFIG_TABLE("config/audio.csv", CsvTableConvertAudio, TableAudio);
