// The language workbook reader and the text table over it: any bytes must
// give a result or an error, never a crash or an unbounded grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/ExcelXmlData.h"
#include "data/Multilanguage.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::setLogSink([](const engine::LogLine&) {});
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  ExcelXmlData book;
  book.Parse(text);
  for (const auto& [name, grid] : book.GetResult()) {
    size_t cells = 0;
    for (const auto& row : grid) cells += row.size();
    if (cells > static_cast<size_t>(ExcelXmlData::kMaxCellsPerSheet)) std::abort();
  }
  Multilanguage texts;
  if (texts.LoadFromExcelXmlText(text)) {
    for (const auto& language : texts.GetLoadedLanguageNames()) texts.GetStringIn(language, "Start", "");
  }
  return 0;
}
