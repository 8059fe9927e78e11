#pragma once
// The persistent key-value store: an XML file "UserDefault.xml" in the
// writable directory, one element per key (<KEY>value</KEY>). Every set
// writes the whole file atomically, so a crash never leaves a half-written
// file; flush() retries a write that failed. In a writable folder that is
// not durable (a throw-away profile) sets only mark the store changed and
// flush() writes it (to the folder's files in memory): nothing there is
// worth a write per set. Safe to use from the loading
// thread and the main thread at the same time. Keys must be XML names
// (letters, digits, '_', '-', '.', not starting with a digit); other keys
// are refused with a log line.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
 public:
  static UserDefault* getInstance();

  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setInt64ForKey(const std::string& key, int64_t value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key);
  void deleteValueForKey(const std::string& key);

  // Writes the file if a previous write failed (or sets were deferred);
  // true when the file is up to date.
  bool flush();

  // Full path of the file; by default <writable path>UserDefault.xml,
  // resolved on first use. Setting it drops the loaded values, unwritten
  // ones included (tests, and the runner going back to its fresh profile).
  void setFilePath(const std::string& path);
  std::string getFilePath();
  // Forgets the loaded values and the chosen path (tests).
  void reset();

 private:
  UserDefault() = default;
  void loadLocked();
  bool saveLocked();
  // Whether sets wait for flush() (the file is in a throw-away folder).
  bool deferred() const;
  bool setRaw(const std::string& key, const std::string& value);
  bool getRaw(const std::string& key, std::string& out);

  std::mutex mutex_;
  std::string path_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<std::string, std::string> values_;
};

}  // namespace engine
