#include "player/PlayerSupport.h"

#include <map>
#include <mutex>

// Stand-ins until the container and the settings store are in place.
namespace {
std::mutex g_mutex;
std::map<std::string, int64_t> g_settings;
}  // namespace

std::string PlayerSupport::OpenContainer(const std::string& bytes, const std::string&) { return bytes; }

std::string PlayerSupport::SealContainer(const std::string& payload, const std::string&) { return payload; }

void PlayerSupport::StoreSetting(const std::string& key, int64_t value) {
  std::lock_guard lock(g_mutex);
  g_settings[key] = value;
}

int64_t PlayerSupport::ReadSetting(const std::string& key, int64_t fallback) {
  std::lock_guard lock(g_mutex);
  auto it = g_settings.find(key);
  return it == g_settings.end() ? fallback : it->second;
}

PlayerStartValues PlayerSupport::General() { return {}; }
