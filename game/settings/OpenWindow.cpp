/*
 * Maps a short name to the matching window's opener by exact comparison, so "Settings" with a
 * capital gives false, and reduces the returned pointer to a success flag.
 */
#include "settings/OpenWindow.h"

#include "console/AppConsole.h"
#include "settings/UiAbout.h"
#include "settings/UiFeedfack.h"
#include "settings/UiRating.h"
#include "settings/UiSettings.h"

bool OpenSideWindow(const std::string& name) {
  if (name == "settings") return UiSettings::Open() != nullptr;
  if (name == "feedback") return UiFeedfack::Open() != nullptr;
  if (name == "rating") return UiRating::Open() != nullptr;
  if (name == "about") return UiAbout::Open() != nullptr;
  if (name == "console") return AppConsole::Show() != nullptr;
  return false;
}
