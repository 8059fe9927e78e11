#include "player/UserDataKv.h"

#include <mutex>

#include "player/DataAccess.h"
#include "player/SaveTextHelper.h"

namespace {
std::mutex g_keyMutex;
std::string g_key = "Brackwel ZX:582061938";
}  // namespace

std::string UserDataKv::GetVal(const std::string& key) { return values_[key]; }

void UserDataKv::Insert(const std::string& key, const std::string& value) { values_[key] = value; }

std::string UserDataKv::ToText(const std::map<std::string, std::string>& values) {
  std::string text;
  for (const auto& [k, v] : values) text += k + "=" + v + "\r\n";
  return text;
}

void UserDataKv::FromText(const std::string& text, std::map<std::string, std::string>& values) {
  SaveTextHelper::ReadPairs(text, values);
}

void UserDataKv::SetKey(const std::string& key) {
  std::lock_guard lock(g_keyMutex);
  g_key = key;
}

std::string UserDataKv::GetKey() {
  std::lock_guard lock(g_keyMutex);
  return g_key;
}

std::string UserDataKv::FilePath() { return DataAccess::GetDataDirPath() + "user_data_kv.txt"; }

SaveFormat UserDataKv::Format() { return SaveFormat{GetKey(), &SaveTextHelper::IsCompletePairText, true}; }

bool UserDataKv::Load() {
  SaveFile::Loaded loaded = SaveFile::Load(FilePath(), Format());
  if (loaded.source == SaveFile::Source::None) return loaded.mainStatus != SaveFile::Status::Damaged;
  FromText(loaded.text, values_);
  return true;
}

bool UserDataKv::Save() const { return SaveFile::Save(FilePath(), ToText(values_), Format()); }
