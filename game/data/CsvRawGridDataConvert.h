#pragma once
// Turns a parsed grid into a table keyed by row key, then by column name.
// The first cell of the grid says how the grid is laid out:
//   "FieldOrientation=Landscape": row 2 names the columns, records from row 3
//     on, cell 0 is the key;
//   "FieldOrientation=Portrait": the transposed form; column 1 names the
//     fields, row 1 holds the keys from column 2 on.
// Every record gets every named column: a cell missing from a short line reads
// as empty (an existing value from an earlier record with the same key stays).
// Cells beyond the named columns have no name and are dropped.
#include <string>
#include <unordered_map>

#include "data/Csv.h"

using CsvRow = std::unordered_map<std::string, std::string>;
using CsvKeyedTable = std::unordered_map<std::string, CsvRow>;

class CsvRawGridDataConvert {
 public:
  // True when the grid carries a known marker (the table is then replaced);
  // false leaves the table exactly as it was.
  static bool ToTableWithKey(const CsvGrid& grid, CsvKeyedTable& table);
  // The same, taking the cells instead of copying them.
  static bool ToTableWithKey(CsvGrid&& grid, CsvKeyedTable& table);

  static const char* LandscapeMarker() { return "FieldOrientation=Landscape"; }
  static const char* PortraitMarker() { return "FieldOrientation=Portrait"; }
};
