/*
 * Keeps a sorted map of strings and turns it into text and back. ToText writes the escaped form,
 * and FromText picks the reader by the opening line. Load and Save leave the file work to
 * SaveFile, which receives the key and the content check through Format. The key is shared by the
 * whole process and guarded by a mutex; the values belong to each object and have no lock.
 */
#include "player/UserDataKv.h"

#include <mutex>

#include "player/DataAccess.h"
#include "player/SaveTextHelper.h"

namespace {
std::mutex g_keyMutex;
std::string g_key = "Brackwel ZX:582061938";
}  // namespace

// Reading a missing key inserts it, so a lookup alone adds an entry to the next saved text.
std::string UserDataKv::GetVal(const std::string& key) { return values_[key]; }

void UserDataKv::Insert(const std::string& key, const std::string& value) { values_[key] = value; }

namespace {

const std::string kHeader = "#kv 2";
const std::string kEnd = "#end ";

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      // A line is split at its first "=", so a raw one inside a key would move the split: a=b is
      // written as a\eb.
      case '=': out += "\\e"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

// An unknown escape keeps its byte, as the property texts do.
std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 'e' ? '=' : c == '0' ? '\0' : c;
  }
  return out;
}

bool IsEscapedForm(const std::string& text) {
  return text.compare(0, kHeader.size() + 2, kHeader + "\r\n") == 0;
}

// The entries of an escaped file, or false when its end line is missing or
// does not count the entries before it.
bool ReadEscaped(const std::string& text, std::map<std::string, std::string>& out) {
  // A file that lost just its last line break is refused as well.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
  std::vector<std::string> lines = SaveTextHelper::SplitLines(text);
  if (lines.size() < 2 || lines.back().compare(0, kEnd.size(), kEnd) != 0) return false;
  int64_t count = -1;
  if (!SaveTextHelper::ParseInt64(lines.back().substr(kEnd.size()), count)) return false;
  std::map<std::string, std::string> read;
  int64_t entries = 0;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::string k, v;
    if (!SaveTextHelper::SplitPair(lines[i], k, v)) continue;
    ++entries;
    // An empty value counts towards the end line but is not stored, since a missing key reads as
    // empty anyway. Of two lines with the same key both count and the later one wins.
    if (!v.empty()) read[Unescape(k)] = Unescape(v);
  }
  if (entries != count) return false;
  // Merged only once the count matches, so a refused text leaves the target untouched. Where both
  // hold a key, the file's value wins.
  for (auto& [k, v] : read) out[k] = std::move(v);
  return true;
}

}  // namespace

std::string UserDataKv::ToText(const std::map<std::string, std::string>& values) {
  std::string text = kHeader + "\r\n";
  for (const auto& [k, v] : values) text += Escape(k) + "=" + Escape(v) + "\r\n";
  text += kEnd + std::to_string(values.size()) + "\r\n";
  return text;
}

bool UserDataKv::FromText(const std::string& text, std::map<std::string, std::string>& values) {
  if (!SaveTextHelper::IsPlainText(text)) return false;
  if (IsEscapedForm(text)) return ReadEscaped(text, values);
  SaveTextHelper::ReadPairs(text, values);
  return true;
}

bool UserDataKv::IsStoreText(const std::string& text) {
  std::map<std::string, std::string> unused;
  return FromText(text, unused);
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

SaveFormat UserDataKv::Format() { return SaveFormat{GetKey(), &UserDataKv::IsStoreText, true}; }

bool UserDataKv::Load() {
  SaveFile::Loaded loaded = SaveFile::Load(FilePath(), Format());
  // With nothing loaded, only a damaged main file is reported as a failure.
  if (loaded.source == SaveFile::Source::None) return loaded.mainStatus != SaveFile::Status::Damaged;
  FromText(loaded.text, values_);
  return true;
}

bool UserDataKv::Save() const { return SaveFile::Save(FilePath(), ToText(values_), Format()); }
