// Save files come from disk and may be damaged in any way: every reader must
// either accept the text or reject it, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/UserDefault.h"

#include "player/CountdownTimer.h"
#include "player/DaEnergyRecovery.h"
#include "player/DaUserData.h"
#include "player/EnergyRecovery.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

namespace {
// The profile's energy setters store the values in the engine's settings:
// keep that file out of the working directory (the repository, when the
// test script runs this).
std::string g_settings;
void RemoveSettings() { std::remove(g_settings.c_str()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    g_settings = (std::filesystem::temp_directory_path() / ("qm_fuzz_savefiles_" + std::to_string(::getpid()) + ".xml")).string();
    engine::UserDefault::getInstance()->setFilePath(g_settings);
    std::atexit(RemoveSettings);
    return true;
  }();
  (void)once;
  const std::string text(reinterpret_cast<const char*>(data), size);

  UserData user;
  if (DaUserData::IsProfileText(text)) DaUserData::FromText(text, user);
  DaUserData::ToText(user);

  EnergyRecovery record;
  if (DaEnergyRecovery::IsRecordText(text)) DaEnergyRecovery::FromText(text, record);

  int left = 0;
  int64_t time = 0;
  if (CountdownTimer::IsCountdownText(text)) CountdownTimer::FromText(text, left, time);

  std::map<std::string, std::string> values;
  UserDataKv::FromText(text, values);
  UserDataKv2::IsStoreText(text);
  return 0;
}
