// CSV text: the parser never fails unsafely, whatever it accepts writes back
// and reads the same, keying a grid copied or moved gives one table, the row
// model gives what the grid keys to (fresh, or parsed into again after other
// text, and behind a landscape header so its data-row path runs), every
// byte classifier and data-row scanner under the row model's scan agrees
// with the portable one, and the cell parsers take any bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvRowTable.h"
#include "data/CsvScan.h"
#include "data/CsvWriter.h"
#include "data/Parser.h"

namespace {

// The row model against the grid keyed by CsvRawGridDataConvert.
void SameAsKeyedGrid(const std::string& text, CsvRowTable& rows) {
  Csv csv;
  const bool ok = csv.Parse(text);
  CsvKeyedTable keyed;
  const bool marked = CsvRawGridDataConvert::ToTableWithKey(csv.GetGrid(), keyed);
  if (rows.Parse(text) != ok || rows.GetError() != csv.GetError() || rows.GetErrorRow() != csv.GetErrorRow() ||
      rows.HasMarker() != marked || rows.ToKeyed() != keyed)
    std::abort();
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows.FindRecord(rows.Key(r)) != static_cast<int>(r)) std::abort();
  for (size_t c = 0; c < rows.ColumnCount(); ++c)
    if (rows.FindColumn(rows.ColumnName(c)) != static_cast<int>(c)) std::abort();
}

void ClassifiersAgree(const std::string& text) {
  std::string padded = text;
  padded.resize((text.size() + 63) / 64 * 64);
  const size_t blocks = padded.size() / 64;
  std::vector<csv_scan::Bits> want(blocks), got(blocks);
  const auto all = csv_scan::Classifiers();
  all.front().classify(padded.data(), blocks, want.data());
  for (const auto& c : all) {
    c.classify(padded.data(), blocks, got.data());
    for (size_t b = 0; b < blocks; ++b)
      if (got[b].commas != want[b].commas || got[b].crs != want[b].crs || got[b].lfs != want[b].lfs ||
          got[b].quotes != want[b].quotes)
        std::abort();
  }
}

// Every data-row scanner against the portable one on the input's blocks,
// from its start and from its second block.
void DataScannersAgree(const std::string& text) {
  std::string padded = text;
  padded.resize((text.size() + 63) / 64 * 64);
  const size_t blocks = padded.size() / 64;
  std::vector<csv_scan::Bits> bits(blocks);
  csv_scan::Classifiers().front().classify(padded.data(), blocks, bits.data());
  const auto all = csv_scan::DataScanners();
  for (size_t from = 0; from < std::min<size_t>(blocks, 2); ++from) {
    const csv_scan::DataBlocks in{bits.data() + from, blocks - from, static_cast<uint32_t>(64 * from), 1, 0};
    const csv_scan::DataState start{csv_scan::Carry{}, static_cast<uint32_t>(64 * from), static_cast<uint32_t>(64 * from)};
    std::vector<csv_scan::Cell> want(64 * blocks + 64), got(want.size());
    std::vector<uint32_t> wantEnds(64 * blocks + 16), gotEnds(wantEnds.size());
    csv_scan::DataState wantState = start;
    size_t wantPending = 0;
    const csv_scan::DataRead read = all.front().scan(in, wantState, want.data(), 7, wantEnds.data(), wantPending);
    for (const auto& s : all) {
      csv_scan::DataState state = start;
      size_t pending = 0;
      const csv_scan::DataRead r = s.scan(in, state, got.data(), 7, gotEnds.data(), pending);
      if (r.blocks != read.blocks || r.cells != read.cells || r.odd != read.odd || pending != wantPending ||
          state.cell != wantState.cell || state.rowStart != wantState.rowStart)
        std::abort();
      if (!read.odd && (state.carry.inside != wantState.carry.inside ||
                        state.carry.cellStart != wantState.carry.cellStart ||
                        state.carry.crCarry != wantState.carry.crCarry ||
                        state.carry.closingCarry != wantState.carry.closingCarry ||
                        state.carry.lfCarry != wantState.carry.lfCarry))
        std::abort();
      for (size_t k = 0; k < read.cells; ++k)
        if (got[k].offset != want[k].offset || got[k].length != want[k].length) std::abort();
      for (size_t k = 0; k < wantPending; ++k)
        if (gotEnds[k] != wantEnds[k]) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  {
    // One table kept from input to input, as the loader keeps its tables.
    static CsvRowTable reused;
    CsvRowTable fresh;
    SameAsKeyedGrid(text, fresh);
    SameAsKeyedGrid(text, reused);
    SameAsKeyedGrid("FieldOrientation=Landscape\r\nnote\r\n" + text, reused);
    ClassifiersAgree(text);
    DataScannersAgree(text);
  }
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
