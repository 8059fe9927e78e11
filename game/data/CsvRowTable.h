#pragma once
// The loader's row model of a table file. The file's bytes are kept in one
// buffer and every cell is a span of it (a quoted cell is unquoted in
// place), rows index their cells, and the keyed layout of the orientation
// marker is worked out once: column names to indices, each record one
// cell per named column. Converters bind their columns by index once per
// table and then read cells without any per-cell lookup.
//
// Rows are found 64 bytes at a time (the byte classes of CsvScan.h, quotes
// paired by parity); any row that scan is not sure of (a doubled quote, a
// quote inside a plain cell, an empty line, a lone CR, the last row) is
// read by Csv's own state machine, which has the last word on any input.
// Once the columns are known, the data rows of each 4 KB window are read
// by one call of CsvScan.h's data-row scanner, their cells straight onto
// the end of the records without a branch per cell (on AVX-512 eight
// blocks side by side, all of a block's separators at once), and then
// keyed together, their index slots fetched first.
//
// The dialect and its errors are Csv's; the layout rules (markers, short
// lines, repeated keys, cells beyond the named columns) are
// CsvRawGridDataConvert's, so ToKeyed() gives exactly the keyed table the
// grid would.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CsvRawGridDataConvert.h"
#include "data/CsvScan.h"

class CsvRowTable {
 public:
  // Parses the text (taken over as the buffer). False on a syntax error:
  // the rows before it are kept and keyed, GetError/GetErrorRow say what
  // and where (as Csv does). A table parsed into again keeps the capacity
  // of its cell and index arrays, and the taking form hands the previous
  // buffer back through text, so a reader going from file to file does not
  // ask the system for fresh memory each time.
  bool Parse(std::string&& text);
  bool Parse(const std::string& text) { return Parse(std::string(text)); }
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
  // Trivial, so room for cells is not filled before the scan writes it;
  // Span{} is the empty cell.
  using Span = csv_scan::Cell;
  // Spans with room kept apart from the count: the quick scan writes cells
  // through a cursor and a table parsed again reuses the room.
  class Spans {
   public:
    Spans() = default;
    Spans(const Spans&) = default;
    Spans& operator=(const Spans&) = default;
    // A table moved from is left empty, count and room alike.
    Spans(Spans&& other) noexcept : room_(std::move(other.room_)), count_(std::exchange(other.count_, 0)) {
      other.room_.clear();
    }
    Spans& operator=(Spans&& other) noexcept {
      room_ = std::move(other.room_);
      count_ = std::exchange(other.count_, 0);
      other.room_.clear();
      return *this;
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Span* data() { return room_.data(); }
    const Span* data() const { return room_.data(); }
    Span* begin() { return data(); }
    Span* end() { return data() + count_; }
    const Span* begin() const { return data(); }
    const Span* end() const { return data() + count_; }
    Span& operator[](size_t i) { return room_[i]; }
    const Span& operator[](size_t i) const { return room_[i]; }
    const Span& front() const { return room_[0]; }
    const Span& back() const { return room_[count_ - 1]; }
    size_t capacity() const { return room_.size(); }
    void clear() { count_ = 0; }
    void reserve(size_t n) {
      if (n > room_.size()) room_.resize(std::max(n, room_.size() * 2));
    }
    // Growing gives empty cells.
    void resize(size_t n) {
      if (n > count_) {
        reserve(n);
        std::fill(data() + count_, data() + n, Span{});
      }
      count_ = n;
    }
    // For the cursor: the count set after writing into the room.
    void setSize(size_t n) { count_ = n; }
    void push_back(Span s) {
      if (count_ == room_.size()) reserve(std::max<size_t>(16, count_ + 1));
      room_[count_++] = s;
    }

   private:
    std::vector<Span> room_;
    size_t count_ = 0;
  };
  std::string_view View(Span s) const { return std::string_view(buffer_.data() + s.offset, s.length); }
  // Open addressing over record (or column) indices in four bytes a slot:
  // the index plus one in the bits below the table's size (0 is a free
  // slot), the text's hash in the bits above them, so a probe past another
  // text rarely reads it. A table of thousands of keys stays small enough
  // to sit in the cache next to the cells being written.
  using Slot = uint32_t;
  enum class Layout { Unknown, Landscape, Portrait, None };
  bool ParseGrid();
  // Where the quick scan stopped: a row start, and how far the exact reader
  // must go from there before the quick scan can take over again.
  struct Stop {
    size_t rowStart;
    size_t until;
  };
  Stop ScanQuick(size_t from);
  // Csv's state machine from a row start; false on a syntax error.
  bool ScanExact(size_t& at, size_t until);
  void EndRow();
  // A landscape data row whose cells were read straight onto the end of
  // cells_ (from begin), its key's hash already known.
  void EndRecordRow(size_t begin, uint32_t keyHash);
  void LayoutPortrait();
  int FindIn(const std::vector<Slot>& slots, const std::vector<Span>& spans, std::string_view text, uint32_t hash) const;
  // The index of the span's text in spans, appending it when new.
  size_t FindOrAdd(std::vector<Slot>& slots, std::vector<Span>& spans, Span span, bool& added);
  size_t FindOrAdd(std::vector<Slot>& slots, std::vector<Span>& spans, Span span, uint32_t hash, bool& added);
  // Room for count entries at a load of at most one half; the slots keep
  // only part of each hash, so the texts are hashed again.
  void Grow(std::vector<Slot>& slots, const std::vector<Span>& spans, size_t count) const;
  static void Place(std::vector<Slot>& slots, uint32_t hash, size_t index);
  // A new record comes with a row of empty cells.
  size_t AddRecord(Span key);
  size_t AddColumn(Span name);

  std::string buffer_;
  std::string error_;
  int errorRow_ = 0;
  bool marker_ = false;
  // The row being read, how many rows ended, and the layout they follow.
  Spans row_;
  size_t rows_ = 0;
  Layout layout_ = Layout::Unknown;
  std::vector<int> columnOf_;  // landscape: column of each named cell
  bool columnsInOrder_ = false;  // columnOf_[j] == j for every j
  // A portrait table's rows, kept until its end: every cell in file order,
  // and where each row ends.
  std::vector<Span> grid_;
  std::vector<uint32_t> rowEnds_;
  // The keyed layout.
  std::vector<Span> columns_;
  std::vector<Slot> columnSlots_;
  std::vector<Span> keys_;
  std::vector<Slot> keySlots_;
  Spans cells_;  // keys_.size() x columns_.size()
};
