#pragma once
// Opens one of the side windows by a short name ("settings", "feedback",
// "rating", "about", "console"), for hosts that start with a window open
// (screenshots, manual checks). False for an unknown name or when it could
// not be shown.
#include <string>

bool OpenSideWindow(const std::string& name);
