#include "data/CsvLoader.h"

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
  if (transform_) transform_(bytes);
  Csv csv;
  if (!csv.Parse(bytes))
    InformationBox::Show(name + ": row " + std::to_string(csv.GetErrorRow()) + ": " +
                         TextEncoding::GbkToUtf8(csv.GetError()));
  if (!CsvRawGridDataConvert::ToTableWithKey(std::move(csv.GetGrid()), out)) {
    InformationBox::Show(name + ": no orientation marker (FieldOrientation=Landscape or FieldOrientation=Portrait)");
    return false;
  }
  return true;
}

bool CsvLoader::Load(const std::string& path, CsvRowTable& out) const {
  std::string bytes;
  if (!DataReader::Read(path, bytes)) {
    InformationBox::Show(path + ": file not found");
    return false;
  }
  return LoadBytes(path, std::move(bytes), out);
}

bool CsvLoader::LoadBytes(const std::string& name, std::string bytes, CsvRowTable& out) const {
  if (transform_) transform_(bytes);
  CsvRowTable rows;
  if (!rows.Parse(std::move(bytes)))
    InformationBox::Show(name + ": row " + std::to_string(rows.GetErrorRow()) + ": " +
                         TextEncoding::GbkToUtf8(rows.GetError()));
  if (!rows.HasMarker()) {
    InformationBox::Show(name + ": no orientation marker (FieldOrientation=Landscape or FieldOrientation=Portrait)");
    return false;
  }
  out = std::move(rows);
  return true;
}
