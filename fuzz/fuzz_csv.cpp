// CSV text: the parser never fails unsafely, whatever it accepts writes back
// and reads the same, keying a grid copied or moved gives one table, and the
// cell parsers take any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvWriter.h"
#include "data/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Csv csv;
  bool ok = csv.Parse(text);
  if (ok != csv.GetError().empty()) std::abort();
  CsvGrid grid = csv.GetGrid();

  Csv again;
  if (!again.Parse(CsvWriter::Grid(grid)) || again.GetGrid() != grid) std::abort();

  CsvKeyedTable copied, moved;
  bool known = CsvRawGridDataConvert::ToTableWithKey(grid, copied);
  if (CsvRawGridDataConvert::ToTableWithKey(std::move(grid), moved) != known || copied != moved) std::abort();

  int i;
  float f, x = 0, y = 0;
  bool b;
  Parser::ParseInt(text, i);
  Parser::ParseFloat(text, f);
  Parser::ParseBoolean(text, b);
  Parser::ParsePoint(text, x, y);
  std::vector<int> ints;
  Parser::ParseVector(text, ints);
  std::unordered_map<std::string, std::string> m1;
  std::unordered_map<std::string, std::vector<std::string>> m2;
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> m3;
  Parser::ParseMap(text, m1);
  Parser::ParseMap(text, m2);
  Parser::ParseMap(text, m3);
  return 0;
}
