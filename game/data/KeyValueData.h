#pragma once
// A typed key-value store that saves itself as plain XML. One map per kind;
// callers read and write the maps directly.
//
// File form: for each non-empty kind, in the order below, one top-level
// element named after the kind holding one child of the same name per entry:
//   <int><int key="Coins" val="3"/></int>
//   <vector_string><vector_string key="k"><item val="a"/></vector_string></vector_string>
// Doubles are written with six decimals. Loading merges into what is there.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KeyValueData {
 public:
  template <class T>
  using Map = std::unordered_map<std::string, T>;

  Map<int> IntMap;                                                  // "int"
  Map<double> DoubleMap;                                            // "double"
  Map<std::string> StringMap;                                       // "string"
  Map<bool> BoolMap;                                                // "bool"
  Map<std::vector<std::string>> VectorStringMap;                    // "vector_string"
  Map<std::vector<int>> VectorIntMap;                               // "vector_int"
  Map<std::unordered_set<std::string>> UnorderedSetStringMap;       // "unordered_set_string"
  Map<std::unordered_map<std::string, std::string>> MapStringStringMap;  // "unordered_map_string_string"
  Map<std::unordered_map<std::string, int>> MapStringIntMap;        // "unordered_map_string_int"

  KeyValueData() = default;
  void Clear();

  // The XML text Save writes (an empty store gives an empty text).
  std::string ToXml() const;
  // Writes the file whole through the atomic helper; false when the write
  // failed (the old file then stays as it was).
  bool Save(const std::string& path) const;

  // Merges the XML text into the maps: an entry read replaces the entry of
  // the same key, other entries stay. False, changing nothing, when the text
  // is not well-formed XML. An empty (or blank) text is the file of an empty
  // store: true, nothing changes. Missing "key"/"val" attributes read as "".
  bool FromXml(const std::string& text);
  // False, changing nothing, when the file is missing or malformed.
  bool Load(const std::string& path);

  bool operator==(const KeyValueData& other) const = default;
};
