#pragma once
// The profile file "defualt_user.txt" (the name's spelling is kept: existing
// installs have it). XML: Root/UserData with attributes for the scalars and
// child groups for the collections.
#include <string>

#include "player/SaveFile.h"

class UserData;

extern const char* const m_FileNameUserData;

class DaUserData {
 public:
  // False when the file was damaged beyond its backup or could not be
  // written; the profile in memory is kept either way.
  static bool Load(UserData& user);
  static bool Save(const UserData& user);

  // The read key of a container profile; a setting (default is the key
  // existing saves use).
  static void SetKey(const std::string& key);
  static std::string GetKey();

  static std::string ToText(const UserData& user);
  // Applies the text to the profile; false (and nothing changed) when it is
  // not a profile.
  static bool FromText(const std::string& text, UserData& user);
  static bool IsProfileText(const std::string& text);

  static std::string FilePath();
  static SaveFormat Format();
};
