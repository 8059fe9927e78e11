#pragma once
// The player's string store "user_data_kv.txt": one "key=value" line per entry
// in ascending key order, lines ended by "\r\n". Callers insert, then save.
//
// Files this game writes open with the line "#kv 2" and close with
// "#end <entries>" (neither holds "=", so a plain line reader skips them).
// Between them keys and values are escaped: "\\" for a backslash, "\r",
// "\n", "\e" for "=" and "\0" for a zero byte, so every value round-trips;
// a file without its end line was cut short. Files without the opening line
// are read as they always were: lines split at "\r\n" (or "\n" in a
// hand-written file), a line at its first "=", nothing unescaped.
#include <map>
#include <string>

#include "common/Singleton.h"
#include "player/SaveFile.h"

class UserDataKv {
 public:
  // The value, or "" for a key not present (which is then recorded empty).
  std::string GetVal(const std::string& key);
  void Insert(const std::string& key, const std::string& value);
  const std::map<std::string, std::string>& GetAll() const { return values_; }

  // Adds the file's entries to the store; false when it and its backup are
  // damaged (the store is kept).
  bool Load();
  // False when the file cannot be written (the store is kept).
  bool Save() const;

  static std::string ToText(const std::map<std::string, std::string>& values);
  // Adds the entries of the text; false (nothing added) when the text is
  // not a store: garbage, or an escaped file cut short.
  static bool FromText(const std::string& text, std::map<std::string, std::string>& values);
  static bool IsStoreText(const std::string& text);

  // The read key of a container file; a setting.
  static void SetKey(const std::string& key);
  static std::string GetKey();
  static std::string FilePath();
  static SaveFormat Format();

 private:
  std::map<std::string, std::string> values_;
};
