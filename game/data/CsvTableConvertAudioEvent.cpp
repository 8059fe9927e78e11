/*
 * Binds the two columns of config/audio_event.csv to CiAudioEvent members and ties that path to
 * TableAudioEvent.
 */
#include "data/CsvTableConvertAudioEvent.h"

const CsvColumnTable<CiAudioEvent>& CsvTableConvertAudioEvent::Columns() {
  using C = CiAudioEvent;
  static const CsvColumnTable<CiAudioEvent> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Mapping", &C::Mapping),
  };
  return columns;
}

QM_CONFIG_TABLE("config/audio_event.csv", CsvTableConvertAudioEvent, TableAudioEvent);
