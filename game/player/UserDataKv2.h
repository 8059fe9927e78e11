#pragma once
// The player's typed store "user_data_kv_2.txt": one KeyValueData saved as
// plain XML. Callers reach the values through the wrapped store's maps.
#include <string>

#include "common/Singleton.h"
#include "data/KeyValueData.h"
#include "player/SaveFile.h"

class UserDataKv2 {
 public:
  KeyValueData& Data() { return data_; }
  const KeyValueData& Data() const { return data_; }

  // Merges the file into the store; false when it and its backup are damaged
  // (the store is kept).
  bool Load();
  // False when the file cannot be written (the store is kept).
  bool Save() const;

  static bool IsStoreText(const std::string& text);
  static std::string FilePath();
  static SaveFormat Format();

 private:
  KeyValueData data_;
};
