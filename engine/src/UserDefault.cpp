/*
 * Keeps settings as a map of strings in memory and mirrors them to an XML file with one element
 * per key. The typed getters and setters convert to and from text and meet in getRaw and setRaw,
 * which take the mutex, load the file on first use and then read or change the map. A change is
 * written at once if the path counts as durable; otherwise it marks the map dirty and waits for
 * flush. The methods ending in Locked, and deferred, rely on their caller holding the mutex.
 */
#include "engine/UserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kRoot = "userDefaultRoot";

// A key becomes an element name in the file, so a name XML does not allow would make the saved
// file unreadable. "level-1" passes; "1level" and "my key" do not. Bytes from 0x80 up count as
// letters, which admits UTF-8 names.
bool isXmlName(const std::string& key) {
  if (key.empty()) return false;
  auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; };
  if (!letter(static_cast<unsigned char>(key[0]))) return false;
  for (unsigned char c : key)
    if (!(letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  static UserDefault instance;
  return &instance;
}

void UserDefault::loadLocked() {
  if (loaded_) return;
  // Set before the file is read, so a missing or damaged file is tried once and not on each
  // access. setFilePath clears the flag to force a new load.
  loaded_ = true;
  values_.clear();
  dirty_ = false;
  if (path_.empty()) {
    // The default path is worked out once, at first use. A writable path chosen later takes effect
    // only after reset.
    std::string dir = FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) logError("file", "user defaults: no writable path set; using the working directory");
    path_ = dir + "UserDefault.xml";
  }
  FileUtils* files = FileUtils::getInstance();
  // No file is normal on a first run, so nothing is logged.
  if (!files->isRegularFileAt(path_)) return;
  std::string data;
  if (!files->readFileAt(path_, data)) {
    logError("file", "user defaults: cannot read " + path_);
    return;
  }
  tinyxml2::XMLDocument doc;
  const tinyxml2::XMLElement* root = nullptr;
  // A parse failure and a wrong root element both leave root null and share the branch below.
  if (doc.Parse(data.data(), data.size()) == tinyxml2::XML_SUCCESS) root = doc.FirstChildElement(kRoot);
  if (root == nullptr) {
    // Keep the damaged file aside instead of overwriting it with the next set.
    std::string aside = path_ + ".damaged";
    files->renameFile(path_, aside);
    logError("file", "user defaults: " + path_ + " is damaged; kept as " + aside + ", starting empty");
    return;
  }
  for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    values_[e->Name()] = e->GetText() ? e->GetText() : "";
}

// Writes the whole map each time, not just the changed key. The document owns the nodes it
// creates, so none are freed here.
bool UserDefault::saveLocked() {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement(kRoot);
  doc.InsertEndChild(root);
  for (auto& [key, value] : values_) {
    tinyxml2::XMLElement* e = doc.NewElement(key.c_str());
    e->SetText(value.c_str());
    root->InsertEndChild(e);
  }
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the closing zero byte, which must stay out of the file.
  std::string text(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
  bool ok = writeFileAtomic(path_, text);
  // A failed write leaves the map dirty, so a later flush tries again.
  dirty_ = !ok;
  return ok;
}

// Returns false for a refused key or a failed save. The typed setters drop this result.
bool UserDefault::setRaw(const std::string& key, const std::string& value) {
  if (!isXmlName(key)) {
    logError("file", "user defaults: refused key '" + key + "' (not an XML name)");
    return false;
  }
  std::lock_guard lock(mutex_);
  loadLocked();
  auto it = values_.find(key);
  // Setting the value already held costs no write, unless an earlier change is still waiting.
  if (it != values_.end() && it->second == value && !dirty_) return true;
  values_[key] = value;
  if (deferred()) {
    dirty_ = true;
    return true;
  }
  return saveLocked();
}

// Depends on path_, so loadLocked must have run first to fill it in.
bool UserDefault::deferred() const { return !FileUtils::getInstance()->isDurablePath(path_); }

// Leaves out untouched when the key is absent.
bool UserDefault::getRaw(const std::string& key, std::string& out) {
  std::lock_guard lock(mutex_);
  loadLocked();
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  out = it->second;
  return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  std::string v;
  if (!getRaw(key, v)) return defaultValue;
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  // Other spellings, such as "yes" or "TRUE", give the default.
  return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  std::string v;
  if (!getRaw(key, v) || v.empty()) return defaultValue;
  // strtol reads as far as it can: "12px" gives 12 and "abc" gives 0. The default serves only
  // missing or empty values.
  return static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
}

int64_t UserDefault::getInt64ForKey(const std::string& key, int64_t defaultValue) {
  std::string v;
  if (!getRaw(key, v) || v.empty()) return defaultValue;
  return std::strtoll(v.c_str(), nullptr, 10);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  std::string v;
  if (!getRaw(key, v) || v.empty()) return defaultValue;
  return std::strtod(v.c_str(), nullptr);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::string v;
  return getRaw(key, v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setRaw(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { setRaw(key, std::to_string(value)); }
void UserDefault::setInt64ForKey(const std::string& key, int64_t value) { setRaw(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const std::string& key, float value) {
  char buf[32];
  // Nine significant digits restore any float exactly, as 17 do for a double. 0.1f is stored as
  // 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  setRaw(key, buf);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  setRaw(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { setRaw(key, value); }

bool UserDefault::hasKey(const std::string& key) {
  std::string v;
  return getRaw(key, v);
}

void UserDefault::deleteValueForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadLocked();
  if (values_.erase(key) == 0) return;
  if (deferred()) dirty_ = true;
  else saveLocked();
}

bool UserDefault::flush() {
  std::lock_guard lock(mutex_);
  loadLocked();
  return dirty_ ? saveLocked() : true;
}

// Changes not yet written are dropped here, so call flush first if they matter. The old file is
// left alone and the new one is read at the next access.
void UserDefault::setFilePath(const std::string& path) {
  std::lock_guard lock(mutex_);
  path_ = path;
  loaded_ = false;
  dirty_ = false;
  values_.clear();
}

std::string UserDefault::getFilePath() {
  std::lock_guard lock(mutex_);
  // Loading first fills in the default path if none was set.
  loadLocked();
  return path_;
}

// An empty path makes the next load derive the default again. The file on disk is not deleted.
void UserDefault::reset() { setFilePath(""); }

}  // namespace engine
