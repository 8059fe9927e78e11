// Content check of the language workbook: without it every text of the game
// shows its key instead.
#include <string>

#include "ToolCommand.h"
#include "data/Multilanguage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

const char* kWorkbook = "language/language.xml";

void CheckLanguage(CheckReport& report) {
  if (!engine::FileUtils::getInstance()->isFileExist(kWorkbook)) {
    report.Error(kWorkbook, "missing; every text would show its key");
    return;
  }
  Multilanguage texts;
  engine::LogCapture log;
  if (texts.LoadFromExcelXml(kWorkbook)) {
    if (texts.GetLoadedLanguageNames().empty()) report.Error(kWorkbook, "names no language");
    return;
  }
  std::string why;
  for (const std::string& line : log.messages("data")) why += (why.empty() ? "" : "; ") + line;
  report.Error(kWorkbook, "cannot be read" + (why.empty() ? std::string() : ": " + why));
}

QM_CONTENT_CHECK("15-language", CheckLanguage);

}  // namespace
