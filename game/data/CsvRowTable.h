#pragma once
// The loader's row model of a table file. The file's bytes are kept in one
// buffer and every cell is a span of it (a quoted cell is unquoted in
// place), rows index their cells, and the keyed layout of the orientation
// marker is worked out once: column names to indices, each record one
// cell per named column. Converters bind their columns by index once per
// table and then read cells without any per-cell lookup.
//
// The dialect and its errors are Csv's; the layout rules (markers, short
// lines, repeated keys, cells beyond the named columns) are
// CsvRawGridDataConvert's, so ToKeyed() gives exactly the keyed table the
// grid would.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvRawGridDataConvert.h"

class CsvRowTable {
 public:
  // Parses the text (taken over as the buffer). False on a syntax error:
  // the rows before it are kept and keyed, GetError/GetErrorRow say what
  // and where (as Csv does).
  bool Parse(std::string text);
  const std::string& GetError() const { return error_; }
  int GetErrorRow() const { return errorRow_; }
  // Whether the first cell carried a known orientation marker; without one
  // the table has no columns and no records.
  bool HasMarker() const { return marker_; }

  size_t ColumnCount() const { return columns_.size(); }
  std::string_view ColumnName(size_t column) const { return View(columns_[column]); }
  // The index of a named column, -1 when the file has none of that name.
  int FindColumn(std::string_view name) const;

  // Records, in the order their keys first appear.
  size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  std::string_view Key(size_t record) const { return View(keys_[record]); }
  std::string_view Cell(size_t record, size_t column) const { return View(cells_[record * columns_.size() + column]); }
  // The record of a key, -1 when none.
  int FindRecord(std::string_view key) const;

  // The same table in the keyed form (raw tables, tools, checks).
  CsvKeyedTable ToKeyed() const;

 private:
  struct Span {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  std::string_view View(Span s) const { return std::string_view(buffer_.data() + s.offset, s.length); }
  // Open addressing over record (or column) indices, with each text's hash.
  struct Slot {
    int32_t index = -1;
    uint32_t hash = 0;
  };
  enum class Layout { Unknown, Landscape, Portrait, None };
  bool ParseGrid();
  void EndRow();
  void LayoutPortrait();
  int FindIn(const std::vector<Slot>& slots, const std::vector<Span>& spans, std::string_view text, uint32_t hash) const;
  static void Insert(std::vector<Slot>& slots, const std::vector<Span>& spans, int32_t index, uint32_t hash);
  static void Place(std::vector<Slot>& slots, Slot slot);
  int AddRecord(Span key);
  int AddColumn(Span name);

  std::string buffer_;
  std::string error_;
  int errorRow_ = 0;
  bool marker_ = false;
  // The row being read, how many rows ended, and the layout they follow.
  std::vector<Span> row_;
  size_t rows_ = 0;
  Layout layout_ = Layout::Unknown;
  std::vector<int> columnOf_;  // landscape: column of each named cell
  // A portrait table's rows, kept until its end: every cell in file order,
  // and where each row ends.
  std::vector<Span> grid_;
  std::vector<uint32_t> rowEnds_;
  // The keyed layout.
  std::vector<Span> columns_;
  std::vector<Slot> columnSlots_;
  std::vector<Span> keys_;
  std::vector<Slot> keySlots_;
  std::vector<Span> cells_;  // keys_.size() x columns_.size()
};
