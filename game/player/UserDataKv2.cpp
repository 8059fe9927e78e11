/*
 * Moves one KeyValueData between memory and an XML file. SaveFile does the file work and gets
 * IsStoreText through Format as its content check; the loaded text then goes to FromXml, and Save
 * takes the way back through ToXml.
 */
#include "player/UserDataKv2.h"

#include <tinyxml2.h>

#include <cstring>

#include "player/DataAccess.h"
#include "player/UserDataKv.h"

namespace {
const char* const kKinds[] = {"int",
                              "double",
                              "string",
                              "bool",
                              "vector_string",
                              "vector_int",
                              "unordered_set_string",
                              "unordered_map_string_string",
                              "unordered_map_string_int"};

bool IsKind(const char* name) {
  for (const char* k : kKinds)
    if (std::strcmp(k, name) == 0) return true;
  return false;
}
}  // namespace

bool UserDataKv2::IsStoreText(const std::string& text) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  // Every top-level element is one of the store's kinds.
  bool any = false;
  // The elements stand side by side without a common root, so the walk goes over top-level
  // siblings. One unknown name refuses the whole text.
  for (auto* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (!IsKind(e->Name())) return false;
    any = true;
  }
  // A document of comments alone parses but has no element, and is refused here.
  return any;
}

std::string UserDataKv2::FilePath() { return DataAccess::GetDataDirPath() + "user_data_kv_2.txt"; }

// Containers of this file are read with the string store's key.
SaveFormat UserDataKv2::Format() { return SaveFormat{UserDataKv::GetKey(), &UserDataKv2::IsStoreText, true}; }

bool UserDataKv2::Load() {
  SaveFile::Loaded loaded = SaveFile::Load(FilePath(), Format());
  if (loaded.source == SaveFile::Source::None) return loaded.mainStatus != SaveFile::Status::Damaged;
  // An empty text counts as loaded with nothing to merge.
  if (loaded.text.empty()) return true;
  return data_.FromXml(loaded.text);
}

bool UserDataKv2::Save() const { return SaveFile::Save(FilePath(), data_.ToXml(), Format()); }
