#pragma once
// Writes grids and keyed tables back as CSV in the game's dialect, so that
// reading the text again gives the same cells (content tools, table dumps).
#include <string>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"

class CsvWriter {
 public:
  // A cell as it must be written: quoted (inner quotes doubled) when it holds
  // a comma, quote, CR or LF.
  static std::string Cell(const std::string& cell);
  // Rows ended by CR LF. A row of one empty cell is written as "" so that it
  // is not read as an empty line; a row without cells is written the same way.
  static std::string Grid(const CsvGrid& grid);
  // A keyed table as a plain grid: the header "key" then every column name
  // in byte order, then one row per key in byte order (cells a row lacks are
  // empty).
  static CsvGrid KeyedToGrid(const CsvKeyedTable& table);
};
