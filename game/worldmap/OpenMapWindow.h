#pragma once
// Opens one of the map menu's windows by a short name ("dailyreward",
// "slotmachine") on the running world map, for hosts that start with a
// window open (screenshots, manual checks). False for an unknown name, when
// no map is running or when the window could not be shown.
#include <string>

bool OpenMapWindow(const std::string& name);
