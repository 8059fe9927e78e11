#pragma once
// Reads an Excel 2003 XML workbook (SpreadsheetML, as Excel and LibreOffice
// save it) into one grid of cell texts per worksheet name.
#include <map>
#include <memory>
#include <string>

#include "data/Csv.h"

class ExcelXmlData {
 public:
  // The largest row and column a workbook may address, and the most cells one
  // sheet may grow to once padded (a damaged index cannot exhaust memory).
  static constexpr long kMaxRows = 65536;
  static constexpr long kMaxColumns = 256;
  static constexpr long kMaxCellsPerSheet = 1L << 20;

  ExcelXmlData();
  ~ExcelXmlData();
  ExcelXmlData(const ExcelXmlData&) = delete;
  ExcelXmlData& operator=(const ExcelXmlData&) = delete;

  // Reads the file through the search paths; false when it is missing or
  // Parse fails.
  bool Load(const std::string& path);
  // Replaces the result. False (with the reason given to InformationBox)
  // when the XML is damaged or a sheet broke a limit; what was read before
  // the fault is kept.
  bool Parse(const std::string& text);
  const std::map<std::string, CsvGrid>& GetResult() const;
  const std::string& GetError() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
