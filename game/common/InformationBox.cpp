#include "common/InformationBox.h"

#include "engine/Log.h"

void InformationBox::Show(const std::string& text) { engine::log(engine::LogLevel::Warning, "data", text); }
