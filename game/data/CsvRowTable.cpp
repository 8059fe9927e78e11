#include "data/CsvRowTable.h"

#include <algorithm>
#include <cstring>

#include "data/Csv.h"

namespace {

// FNV-1a: keys and names are short.
inline uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Bytes that end an unquoted cell.
struct Stops {
  bool stop[256] = {};
  Stops() { stop[static_cast<unsigned char>(',')] = stop[static_cast<unsigned char>('\r')] = stop[static_cast<unsigned char>('\n')] = true; }
};
const Stops kStops;

}  // namespace

int CsvRowTable::FindIn(const std::vector<Slot>& slots, const std::vector<Span>& spans, std::string_view text,
                        uint32_t hash) const {
  if (slots.empty()) return -1;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (slot.index < 0) return -1;
    if (slot.hash == hash && View(spans[static_cast<size_t>(slot.index)]) == text) return slot.index;
  }
}

namespace {
size_t Pow2Above(size_t n) {
  size_t size = 16;
  while (size < n) size *= 2;
  return size;
}
}  // namespace

// Keeps the load at most one half.
void CsvRowTable::Insert(std::vector<Slot>& slots, const std::vector<Span>& spans, int32_t index, uint32_t hash) {
  if (spans.size() * 2 + 2 > slots.size()) {
    const size_t size = Pow2Above(spans.size() * 2 + 2);
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(size, Slot{});
    for (const Slot& o : old)
      if (o.index >= 0) Place(slots, o);
  }
  Place(slots, Slot{index, hash});
}

void CsvRowTable::Place(std::vector<Slot>& slots, Slot slot) {
  const size_t mask = slots.size() - 1;
  size_t i = slot.hash & mask;
  while (slots[i].index >= 0) i = (i + 1) & mask;
  slots[i] = slot;
}

int CsvRowTable::AddColumn(Span name) {
  const uint32_t hash = Hash(View(name));
  const int found = FindIn(columnSlots_, columns_, View(name), hash);
  if (found >= 0) return found;
  columns_.push_back(name);
  Insert(columnSlots_, columns_, static_cast<int32_t>(columns_.size() - 1), hash);
  return static_cast<int>(columns_.size() - 1);
}

int CsvRowTable::AddRecord(Span key) {
  const uint32_t hash = Hash(View(key));
  const int found = FindIn(keySlots_, keys_, View(key), hash);
  if (found >= 0) return found;
  keys_.push_back(key);
  cells_.resize(cells_.size() + columns_.size());
  Insert(keySlots_, keys_, static_cast<int32_t>(keys_.size() - 1), hash);
  return static_cast<int>(keys_.size() - 1);
}

int CsvRowTable::FindColumn(std::string_view name) const { return FindIn(columnSlots_, columns_, name, Hash(name)); }

int CsvRowTable::FindRecord(std::string_view key) const { return FindIn(keySlots_, keys_, key, Hash(key)); }

bool CsvRowTable::Parse(std::string text) {
  buffer_ = std::move(text);
  error_.clear();
  errorRow_ = 0;
  marker_ = false;
  grid_.clear();
  rowEnds_.clear();
  row_.clear();
  rows_ = 0;
  layout_ = Layout::Unknown;
  columnOf_.clear();
  columns_.clear();
  columnSlots_.clear();
  keys_.clear();
  keySlots_.clear();
  cells_.clear();
  const bool ok = ParseGrid();
  if (layout_ == Layout::Portrait) LayoutPortrait();
  // The grid is only a step towards the records.
  std::vector<Span>().swap(grid_);
  std::vector<uint32_t>().swap(rowEnds_);
  return ok;
}

// Csv's state machine, writing spans instead of strings: an unquoted cell
// is the bytes as they stand; a quoted cell is unquoted in place (its text
// only ever moves towards its own start).
bool CsvRowTable::ParseGrid() {
  enum class State { RowStart, Unquoted, Quoted, FieldStart, QuoteInQuoted, AfterCr };
  char* p = buffer_.data();
  const size_t n = buffer_.size();
  size_t i = 0;
  State state = State::RowStart;
  size_t start = 0;  // where the current cell's text begins
  size_t write = 0;  // the end of a quoted cell's text so far
  auto pushCell = [&](size_t from, size_t to) {
    row_.push_back(Span{static_cast<uint32_t>(from), static_cast<uint32_t>(to - from)});
  };
  auto pushEmpty = [&] { row_.push_back(Span{}); };
  auto pushRow = [&] { EndRow(); };
  auto fail = [&](const std::string& message) {
    // The row being read is not kept.
    row_.clear();
    error_ = message;
    errorRow_ = static_cast<int>(rows_) + 1;
    return false;
  };

  while (i < n) {
    char c = p[i];
    switch (state) {
      case State::RowStart:
        if (c == '\r' || c == '\n') return fail(Csv::ErrorEmptyLine());
        if (c == '"') {
          state = State::Quoted;
          start = write = ++i;
        } else if (c == ',') {
          pushEmpty();
          state = State::FieldStart;
          ++i;
        } else {
          state = State::Unquoted;
          start = i;
        }
        break;
      case State::Unquoted: {
        size_t j = i;
        while (j < n && !kStops.stop[static_cast<unsigned char>(p[j])]) ++j;
        i = j;
        if (i == n) break;
        c = p[i];
        pushCell(start, i);
        ++i;
        if (c == ',') {
          state = State::FieldStart;
        } else if (c == '\r') {
          state = State::AfterCr;
        } else {
          pushRow();
          state = State::RowStart;
        }
        break;
      }
      case State::Quoted: {
        const char* q = static_cast<const char*>(std::memchr(p + i, '"', n - i));
        const size_t j = q != nullptr ? static_cast<size_t>(q - p) : n;
        if (write != i) std::memmove(p + write, p + i, j - i);
        write += j - i;
        if (j == n) {
          i = n;
        } else {
          i = j + 1;
          state = State::QuoteInQuoted;
        }
        break;
      }
      case State::FieldStart:
        if (c == ',') {
          pushEmpty();
          ++i;
        } else if (c == '"') {
          state = State::Quoted;
          start = write = ++i;
        } else if (c == '\r') {
          pushEmpty();
          state = State::AfterCr;
          ++i;
        } else if (c == '\n') {
          pushEmpty();
          pushRow();
          state = State::RowStart;
          ++i;
        } else {
          state = State::Unquoted;
          start = i;
        }
        break;
      case State::QuoteInQuoted:
        ++i;
        if (c == ',') {
          pushCell(start, write);
          state = State::FieldStart;
        } else if (c == '\r') {
          pushCell(start, write);
          state = State::AfterCr;
        } else if (c == '\n') {
          pushCell(start, write);
          pushRow();
          state = State::RowStart;
        } else if (c == '"') {
          p[write++] = '"';
          state = State::Quoted;
        } else {
          return fail(Csv::ErrorBadQuote());
        }
        break;
      case State::AfterCr:
        if (c != '\n') return fail(Csv::ErrorLoneCr());
        ++i;
        pushRow();
        state = State::RowStart;
        break;
    }
  }
  switch (state) {
    case State::Unquoted:
      pushCell(start, n);
      pushRow();
      break;
    case State::QuoteInQuoted:
      pushCell(start, write);
      pushRow();
      break;
    case State::FieldStart:
      pushEmpty();
      pushRow();
      break;
    case State::Quoted:
      return fail(Csv::ErrorUnclosedQuote());
    case State::AfterCr:
      // A last row ended by a lone CR is dropped.
      row_.clear();
      break;
    default:
      break;
  }
  return true;
}

// Each row as it ends: the first names the layout; a landscape table's
// records go straight into place, a portrait one is kept whole and laid out
// at the end (its records run across the rows).
void CsvRowTable::EndRow() {
  const size_t r = rows_++;
  if (r == 0) {
    const std::string_view marker = View(row_[0]);
    if (marker == CsvRawGridDataConvert::LandscapeMarker()) layout_ = Layout::Landscape;
    else if (marker == CsvRawGridDataConvert::PortraitMarker()) layout_ = Layout::Portrait;
    else layout_ = Layout::None;
    marker_ = layout_ != Layout::None;
  }
  if (layout_ == Layout::Portrait) {
    grid_.insert(grid_.end(), row_.begin(), row_.end());
    rowEnds_.push_back(static_cast<uint32_t>(grid_.size()));
  } else if (layout_ == Layout::Landscape && r == 2) {
    // Row 2 names the columns; a name given twice is one column (the
    // later cell wins).
    for (const Span& name : row_) columnOf_.push_back(AddColumn(name));
  } else if (layout_ == Layout::Landscape && r > 2 && !row_.empty()) {
    const size_t width = columns_.size();
    if (r == 3) {
      // As many records as rows of the first one's length fit in the rest.
      const Span& last = row_.back();
      const size_t length = std::max<size_t>(16, last.offset + last.length - row_.front().offset + 2);
      const size_t guess = (buffer_.size() - row_.front().offset) / length + 16;
      keys_.reserve(guess);
      cells_.reserve(guess * width);
      keySlots_.assign(Pow2Above(guess * 2 + 2), Slot{});
    }
    const size_t record = static_cast<size_t>(AddRecord(row_[0]));
    Span* cells = cells_.data() + record * width;
    const size_t common = std::min(row_.size(), columnOf_.size());
    for (size_t j = 0; j < common; ++j) cells[columnOf_[j]] = row_[j];
  }
  row_.clear();
}

void CsvRowTable::LayoutPortrait() {
  if (rowEnds_.size() < 2) return;
  // Column 1 of every row from row 1 on names a field.
  std::vector<int> columnOf(rowEnds_.size(), -1);
  for (size_t k = 1; k < rowEnds_.size(); ++k) {
    const uint32_t from = rowEnds_[k - 1], to = rowEnds_[k];
    if (to - from < 2 || grid_[from + 1].length == 0) continue;
    columnOf[k] = AddColumn(grid_[from + 1]);
  }
  const size_t width = columns_.size();
  // Row 1 holds the keys from column 2 on.
  const uint32_t keysFrom = rowEnds_[0], keysTo = rowEnds_[1];
  for (uint32_t j = 2; j < keysTo - keysFrom; ++j) {
    const Span key = grid_[keysFrom + j];
    if (key.length == 0) continue;
    const size_t record = static_cast<size_t>(AddRecord(key));
    for (size_t k = 1; k < rowEnds_.size(); ++k) {
      if (columnOf[k] < 0) continue;
      const uint32_t from = rowEnds_[k - 1], to = rowEnds_[k];
      if (j < to - from) cells_[record * width + static_cast<size_t>(columnOf[k])] = grid_[from + j];
    }
  }
}

CsvKeyedTable CsvRowTable::ToKeyed() const {
  CsvKeyedTable table;
  table.reserve(keys_.size());
  for (size_t r = 0; r < keys_.size(); ++r) {
    CsvRow& row = table[std::string(Key(r))];
    row.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) row[std::string(ColumnName(c))] = std::string(Cell(r, c));
  }
  return table;
}
