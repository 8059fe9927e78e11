/*
 * Brings a table file from its path to rows. The Load forms fetch the bytes through DataReader and
 * pass them to the matching LoadBytes, which transforms, parses and checks the marker. One family
 * builds a keyed map from a Csv grid, the other fills a CsvRowTable, and its forms without a spare
 * create one for the call.
 */
#include "data/CsvLoader.h"

#include <utility>

#include "common/InformationBox.h"
#include "common/TextEncoding.h"
#include "data/DataReader.h"

bool CsvLoader::Load(const std::string& path, CsvKeyedTable& out) const {
  std::string bytes;
  if (!DataReader::Read(path, bytes)) {
    InformationBox::Show(path + ": file not found");
    return false;
  }
  return LoadBytes(path, std::move(bytes), out);
}

bool CsvLoader::LoadBytes(const std::string& name, std::string bytes, CsvKeyedTable& out) const {
  // The parser must see the rewritten bytes, so this comes first.
  if (transform_) transform_(bytes);
  Csv csv;
  if (!csv.Parse(bytes))
    InformationBox::Show(name + ": row " + std::to_string(csv.GetErrorRow()) + ": " +
                         TextEncoding::GbkToUtf8(csv.GetError()));
  // The grid is given up here, which lets the cells be moved into the table instead of copied.
  if (!CsvRawGridDataConvert::ToTableWithKey(std::move(csv.GetGrid()), out)) {
    InformationBox::Show(name + ": no orientation marker (FieldOrientation=Landscape or FieldOrientation=Portrait)");
    return false;
  }
  return true;
}

bool CsvLoader::Load(const std::string& path, CsvRowTable& out) const {
  CsvRowTable spare;
  return Load(path, out, spare);
}

bool CsvLoader::LoadBytes(const std::string& name, std::string bytes, CsvRowTable& out) const {
  CsvRowTable spare;
  return LoadBytes(name, std::move(bytes), out, spare);
}

bool CsvLoader::Load(const std::string& path, CsvRowTable& out, CsvRowTable& spare) const {
  std::string bytes;
  if (!DataReader::Read(path, bytes)) {
    InformationBox::Show(path + ": file not found");
    return false;
  }
  return LoadBytes(path, std::move(bytes), out, spare);
}

bool CsvLoader::LoadBytes(const std::string& name, std::string bytes, CsvRowTable& out, CsvRowTable& spare) const {
  if (transform_) transform_(bytes);
  if (!spare.Parse(std::move(bytes)))
    InformationBox::Show(name + ": row " + std::to_string(spare.GetErrorRow()) + ": " +
                         TextEncoding::GbkToUtf8(spare.GetError()));
  if (!spare.HasMarker()) {
    InformationBox::Show(name + ": no orientation marker (FieldOrientation=Landscape or FieldOrientation=Portrait)");
    return false;
  }
  // The swap waits for the marker check, so a rejected file has changed spare alone.
  std::swap(out, spare);
  return true;
}
