/*
 * Saves a set of typed maps as XML text and reads them back. Each map that is not empty becomes a
 * top-level element named after its type, with one keyed child per entry; there is no common root.
 * Scalars keep their value in "val", while containers hold "item" elements. ToXml and FromXml have
 * to agree on all of these names, and Save and Load only add the file access. FromXml adds to what
 * the maps already hold, so call Clear first to replace the contents.
 */
#include "data/KeyValueData.h"

#include <tinyxml2.h>

#include <charconv>

#include "data/FileAccess.h"
#include "data/Parser.h"

namespace {

// These names are the file format. If one is changed, entries saved under the old name are
// silently passed over on reading.
const char* const kInt = "int";
const char* const kDouble = "double";
const char* const kString = "string";
const char* const kBool = "bool";
const char* const kVectorString = "vector_string";
const char* const kVectorInt = "vector_int";
const char* const kSetString = "unordered_set_string";
const char* const kMapStringString = "unordered_map_string_string";
const char* const kMapStringInt = "unordered_map_string_int";

// Attribute text: markup characters and control bytes become references so
// that line breaks, tabs and CR survive a reader's attribute normalisation.
// A NUL byte cannot be stored in XML and is dropped.
void AppendEscaped(std::string& out, const std::string& value) {
  // Unsigned on purpose: where char is signed, the bytes of a UTF-8 sequence would be negative,
  // pass the test for control bytes and be written as wrong references.
  for (unsigned char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case 0: break;
      default:
        // A tab is written as reference number 9 and a line feed as number 10.
        if (c < 0x20) {
          out += "&#";
          out += std::to_string(c);
          out += ';';
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
}

class Writer {
 public:
  std::string text;

  // With empty set the element closes itself, and no Close may follow.
  void Open(const char* name, int depth, const std::string* key, bool empty) {
    Indent(depth);
    text += '<';
    text += name;
    if (key) Attribute("key", *key);
    text += empty ? "/>\n" : ">\n";
  }
  void Close(const char* name, int depth) {
    Indent(depth);
    text += "</";
    text += name;
    text += ">\n";
  }
  void Leaf(const char* name, int depth, const std::string* key, const std::string& val) {
    Indent(depth);
    text += '<';
    text += name;
    if (key) Attribute("key", *key);
    Attribute("val", val);
    text += "/>\n";
  }

 private:
  void Indent(int depth) { text.append(static_cast<size_t>(depth) * 4, ' '); }
  void Attribute(const char* name, const std::string& value) {
    text += ' ';
    text += name;
    text += "=\"";
    AppendEscaped(text, value);
    text += '"';
  }
};

std::string DoubleText(double d) {
  // Large enough for any finite double: at most 309 digits before the point, a sign, the point and
  // six decimals, 317 characters in all. The error code of to_chars is therefore not looked at.
  char buffer[512];
  // Unlike printf, to_chars ignores the locale, so the decimal separator is always a point. Six
  // decimals are kept: 0.1 becomes "0.100000", and 0.0000001 is saved as zero.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

template <class M, class F>
void WriteScalars(Writer& w, const char* name, const M& map, F toText) {
  // Empty maps leave no trace, so a store with nothing in it gives an empty text, the case FromXml
  // accepts as valid.
  if (map.empty()) return;
  w.Open(name, 0, nullptr, false);
  // Entries carry the same element name as their parent: a = 5 in IntMap is an "int" element with
  // key "a" and val "5" inside the outer "int".
  for (const auto& [key, value] : map) w.Leaf(name, 1, &key, toText(value));
  w.Close(name, 0);
}

// Lists, sets and maps: one child per entry, one "item" per element.
template <class M, class F>
void WriteContainers(Writer& w, const char* name, const M& map, F writeItems) {
  if (map.empty()) return;
  w.Open(name, 0, nullptr, false);
  for (const auto& [key, value] : map) {
    // An empty container is still written, as a self-closed entry, so its key survives; on
    // reading, ForItems finds no items and an empty container is stored.
    w.Open(name, 1, &key, value.empty());
    if (!value.empty()) {
      writeItems(value);
      w.Close(name, 1);
    }
  }
  w.Close(name, 0);
}

// A missing attribute reads the same as an empty one.
std::string Attr(const tinyxml2::XMLElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? std::string(v) : std::string();
}

template <class F>
void ForEntries(const tinyxml2::XMLDocument& doc, const char* name, F read) {
  // Only the first top-level element of this name is read, which suffices because ToXml writes one
  // per kind. The names of its children are not checked.
  const tinyxml2::XMLElement* kind = doc.FirstChildElement(name);
  if (!kind) return;
  for (auto* e = kind->FirstChildElement(); e; e = e->NextSiblingElement()) read(e);
}

template <class F>
void ForItems(const tinyxml2::XMLElement* entry, F read) {
  for (auto* item = entry->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) read(item);
}

}  // namespace

// Assigning a fresh object also resets members added later.
void KeyValueData::Clear() { *this = KeyValueData(); }

std::string KeyValueData::ToXml() const {
  Writer w;
  WriteScalars(w, kInt, IntMap, [](int v) { return std::to_string(v); });
  WriteScalars(w, kDouble, DoubleMap, DoubleText);
  WriteScalars(w, kString, StringMap, [](const std::string& v) { return v; });
  WriteScalars(w, kBool, BoolMap, [](bool v) { return std::string(v ? "1" : "0"); });
  WriteContainers(w, kVectorString, VectorStringMap, [&](const auto& list) {
    for (const auto& v : list) w.Leaf("item", 2, nullptr, v);
  });
  WriteContainers(w, kVectorInt, VectorIntMap, [&](const auto& list) {
    for (int v : list) w.Leaf("item", 2, nullptr, std::to_string(v));
  });
  WriteContainers(w, kSetString, UnorderedSetStringMap, [&](const auto& set) {
    for (const auto& v : set) w.Leaf("item", 2, nullptr, v);
  });
  WriteContainers(w, kMapStringString, MapStringStringMap, [&](const auto& map) {
    for (const auto& [k, v] : map) w.Leaf("item", 2, &k, v);
  });
  WriteContainers(w, kMapStringInt, MapStringIntMap, [&](const auto& map) {
    for (const auto& [k, v] : map) w.Leaf("item", 2, &k, std::to_string(v));
  });
  // text is a member of w, not a local variable, so without the move it would be copied.
  return std::move(w.text);
}

bool KeyValueData::Save(const std::string& path) const {
  std::string text = ToXml();
  return FileAccess::WriteToFile(path, text.data(), text.size());
}

bool KeyValueData::FromXml(const std::string& text) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLError parsed = doc.Parse(text.data(), text.size());
  // An empty store saves as an empty file: reading it back is no error.
  if (parsed == tinyxml2::XML_ERROR_EMPTY_DOCUMENT) return true;
  // Returns before the first map is touched, so damaged XML changes nothing.
  if (parsed != tinyxml2::XML_SUCCESS) return false;

  using E = const tinyxml2::XMLElement*;
  // Entries are assigned by key: a key that occurs twice keeps its last value, and keys already in
  // the map but not in the text stay.
  ForEntries(doc, kInt, [&](E e) { IntMap[Attr(e, "key")] = Parser::CDecimal(Attr(e, "val")); });
  ForEntries(doc, kDouble, [&](E e) { DoubleMap[Attr(e, "key")] = Parser::CDouble(Attr(e, "val")); });
  ForEntries(doc, kString, [&](E e) { StringMap[Attr(e, "key")] = Attr(e, "val"); });
  // Saved as 1 or 0, but any nonzero number reads as true.
  ForEntries(doc, kBool, [&](E e) { BoolMap[Attr(e, "key")] = Parser::CDecimal(Attr(e, "val")) != 0; });
  ForEntries(doc, kVectorString, [&](E e) {
    std::vector<std::string> list;
    ForItems(e, [&](E item) { list.push_back(Attr(item, "val")); });
    // Replaces the whole list under this key instead of appending to it; the container kinds below
    // do the same.
    VectorStringMap[Attr(e, "key")] = std::move(list);
  });
  ForEntries(doc, kVectorInt, [&](E e) {
    std::vector<int> list;
    ForItems(e, [&](E item) { list.push_back(Parser::CDecimal(Attr(item, "val"))); });
    VectorIntMap[Attr(e, "key")] = std::move(list);
  });
  ForEntries(doc, kSetString, [&](E e) {
    std::unordered_set<std::string> set;
    ForItems(e, [&](E item) { set.insert(Attr(item, "val")); });
    UnorderedSetStringMap[Attr(e, "key")] = std::move(set);
  });
  ForEntries(doc, kMapStringString, [&](E e) {
    std::unordered_map<std::string, std::string> map;
    ForItems(e, [&](E item) { map[Attr(item, "key")] = Attr(item, "val"); });
    MapStringStringMap[Attr(e, "key")] = std::move(map);
  });
  ForEntries(doc, kMapStringInt, [&](E e) {
    std::unordered_map<std::string, int> map;
    ForItems(e, [&](E item) { map[Attr(item, "key")] = Parser::CDecimal(Attr(item, "val")); });
    MapStringIntMap[Attr(e, "key")] = std::move(map);
  });
  return true;
}

bool KeyValueData::Load(const std::string& path) {
  std::string text;
  // False can mean an unreadable file or damaged XML; the maps are unchanged in both cases.
  if (!FileAccess::ReadAll(path, text)) return false;
  return FromXml(text);
}
