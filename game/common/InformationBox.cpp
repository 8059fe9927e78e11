#include "common/InformationBox.h"

#include "common/TextEncoding.h"
#include "engine/Log.h"

// Messages built from the game's GBK texts (CSV syntax errors) or from
// GBK table cells are shown as UTF-8, like every other log line.
void InformationBox::Show(const std::string& text) {
  engine::log(engine::LogLevel::Warning, "data", TextEncoding::ToUtf8(text));
}
