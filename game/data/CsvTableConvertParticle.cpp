/*
 * Converts config/particle.csv and completes its rows from the XML description files they name.
 * The CSV columns give each row an Id and a path in ValueMapData; AddDescriptions then reads that
 * file, flattens its dict into ValueMap and moves the row to the output table. A description that
 * cannot be read is reported, but its row is kept.
 */
#include "data/CsvTableConvertParticle.h"

#include <tinyxml2.h>

#include "common/InformationBox.h"
#include "data/DataReader.h"

const CsvColumnTable<CiParticle>& CsvTableConvertParticle::Columns() {
  using C = CiParticle;
  static const CsvColumnTable<CiParticle> columns{
      CsvBind("Id", &C::Id),
      CsvBind("ValueMapData", &C::ValueMapData),
  };
  return columns;
}

// Returns false without touching out if the text is empty, is not well-formed XML or has no dict.
// An empty dict counts as success and leaves out empty.
bool CsvTableConvertParticle::ParseDescription(const std::string& xml,
                                               std::unordered_map<std::string, std::string>& out) {
  tinyxml2::XMLDocument doc;
  if (xml.empty() || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
  // The dict may sit inside a plist element or be the document's top element.
  const tinyxml2::XMLElement* dict = root ? root->FirstChildElement("dict") : doc.FirstChildElement("dict");
  if (!dict) return false;
  // Cleared only once a dict is found, so earlier failures keep the caller's map.
  out.clear();
  // A dict is a run of <key> elements each followed by its value element.
  for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
    // For example, a key "angle" followed by a real element holding 90 stores "90" under "angle";
    // numbers stay text.
    const tinyxml2::XMLElement* value = key->NextSiblingElement();
    // A last key with no element after it ends the loop and adds no entry.
    if (!value) break;
    std::string name = value->Name();
    std::string text;
    // A plist boolean is an empty element, so its value is the tag name itself.
    if (name == "true" || name == "false")
      text = name;
    else if (name == "dict" || name == "array")
      continue;  // particle descriptions keep their settings flat
    else if (value->GetText())
      text = value->GetText();
    // GetText returns null for an empty element, hence the fallback to an empty name. A repeated
    // key keeps its last value.
    out[key->GetText() ? key->GetText() : ""] = text;
  }
  return true;
}

bool CsvTableConvertParticle::ReadDescription(const std::string& path,
                                              std::unordered_map<std::string, std::string>& out) {
  std::string xml;
  // An empty path counts as a failed read and never reaches DataReader.
  if (path.empty() || !DataReader::Read(path, xml)) return false;
  return ParseDescription(xml, out);
}

// Expects ValueMapData to be filled in already. Rows are moved out of read, so its items should
// not be used afterwards.
void CsvTableConvertParticle::AddDescriptions(TableParticle& read, TableParticle& out, const std::string& source) {
  // Names the file in the error message when the caller gave no source.
  const std::string file = source.empty() ? std::string("config/particle.csv") : source;
  for (auto& [id, item] : read) {
    if (!ReadDescription(item.ValueMapData, item.ValueMap)) {
      // A failed read can leave old settings in ValueMap, so they are dropped.
      item.ValueMap.clear();
      InformationBox::Show(file + ": " + MissingDescriptionMessage() + ", Id: " + id + ", file: " + item.ValueMapData);
    }
    // Replaces a row already in out under the same id. The move comes last because the message
    // above still needs the item's path.
    out.insert_or_assign(id, std::move(item));
  }
}

QM_CONFIG_TABLE("config/particle.csv", CsvTableConvertParticle, TableParticle);
