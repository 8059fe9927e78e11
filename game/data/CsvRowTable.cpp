#include "data/CsvRowTable.h"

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

int CsvRowTable::FindIn(const std::vector<int32_t>& slots, const std::vector<Span>& spans, std::string_view text) const {
  if (slots.empty()) return -1;
  const size_t mask = slots.size() - 1;
  for (size_t i = Hash(text) & mask;; i = (i + 1) & mask) {
    const int32_t at = slots[i];
    if (at < 0) return -1;
    if (View(spans[static_cast<size_t>(at)]) == text) return at;
  }
}

namespace {
// Keeps the load at most one half; rebuilt by the caller when it grows.
template <class ViewOf>
void Rehash(std::vector<int32_t>& slots, size_t count, ViewOf view) {
  size_t size = 16;
  while (size < count * 2 + 2) size *= 2;
  slots.assign(size, -1);
  const size_t mask = size - 1;
  for (size_t k = 0; k < count; ++k) {
    size_t i = Hash(view(k)) & mask;
    while (slots[i] >= 0) i = (i + 1) & mask;
    slots[i] = static_cast<int32_t>(k);
  }
}
}  // namespace

int CsvRowTable::AddColumn(Span name) {
  const int found = FindIn(columnSlots_, columns_, View(name));
  if (found >= 0) return found;
  columns_.push_back(name);
  if (columns_.size() * 2 + 2 > columnSlots_.size()) {
    Rehash(columnSlots_, columns_.size(), [this](size_t k) { return View(columns_[k]); });
  } else {
    const size_t mask = columnSlots_.size() - 1;
    size_t i = Hash(View(name)) & mask;
    while (columnSlots_[i] >= 0) i = (i + 1) & mask;
    columnSlots_[i] = static_cast<int32_t>(columns_.size() - 1);
  }
  return static_cast<int>(columns_.size() - 1);
}

int CsvRowTable::AddRecord(Span key) {
  const int found = FindIn(keySlots_, keys_, View(key));
  if (found >= 0) return found;
  keys_.push_back(key);
  cells_.resize(cells_.size() + columns_.size());
  if (keys_.size() * 2 + 2 > keySlots_.size()) {
    Rehash(keySlots_, keys_.size(), [this](size_t k) { return View(keys_[k]); });
  } else {
    const size_t mask = keySlots_.size() - 1;
    size_t i = Hash(View(key)) & mask;
    while (keySlots_[i] >= 0) i = (i + 1) & mask;
    keySlots_[i] = static_cast<int32_t>(keys_.size() - 1);
  }
  return static_cast<int>(keys_.size() - 1);
}

int CsvRowTable::FindColumn(std::string_view name) const { return FindIn(columnSlots_, columns_, name); }

int CsvRowTable::FindRecord(std::string_view key) const { return FindIn(keySlots_, keys_, key); }

bool CsvRowTable::Parse(std::string text) {
  buffer_ = std::move(text);
  error_.clear();
  errorRow_ = 0;
  marker_ = false;
  grid_.clear();
  rowEnds_.clear();
  columns_.clear();
  columnSlots_.clear();
  keys_.clear();
  keySlots_.clear();
  cells_.clear();
  grid_.reserve(buffer_.size() / 8 + 4);
  const bool ok = ParseGrid();
  Layout();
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
    grid_.push_back(Span{static_cast<uint32_t>(from), static_cast<uint32_t>(to - from)});
  };
  auto pushEmpty = [&] { grid_.push_back(Span{}); };
  auto pushRow = [&] { rowEnds_.push_back(static_cast<uint32_t>(grid_.size())); };
  auto fail = [&](const std::string& message) {
    // The row being read is not kept.
    grid_.resize(rowEnds_.empty() ? 0 : rowEnds_.back());
    error_ = message;
    errorRow_ = static_cast<int>(rowEnds_.size()) + 1;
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
      grid_.resize(rowEnds_.empty() ? 0 : rowEnds_.back());
      break;
    default:
      break;
  }
  return true;
}

void CsvRowTable::Layout() {
  if (rowEnds_.empty() || rowEnds_[0] == 0) return;
  const std::string_view marker = View(grid_[0]);
  if (marker == CsvRawGridDataConvert::LandscapeMarker()) {
    marker_ = true;
    LayoutLandscape();
  } else if (marker == CsvRawGridDataConvert::PortraitMarker()) {
    marker_ = true;
    LayoutPortrait();
  }
}

void CsvRowTable::LayoutLandscape() {
  if (rowEnds_.size() < 3) return;
  // Row 2 names the columns; a name given twice is one column (the later
  // cell wins).
  const uint32_t namesFrom = rowEnds_[1], namesTo = rowEnds_[2];
  std::vector<int> columnOf;
  columnOf.reserve(namesTo - namesFrom);
  for (uint32_t c = namesFrom; c < namesTo; ++c) columnOf.push_back(AddColumn(grid_[c]));
  const size_t width = columns_.size();
  keys_.reserve(rowEnds_.size() - 3);
  cells_.reserve((rowEnds_.size() - 3) * width);
  for (size_t r = 3; r < rowEnds_.size(); ++r) {
    const uint32_t from = rowEnds_[r - 1], to = rowEnds_[r];
    if (from == to) continue;
    const size_t record = static_cast<size_t>(AddRecord(grid_[from]));
    Span* cells = cells_.data() + record * width;
    const size_t common = std::min<size_t>(to - from, columnOf.size());
    for (size_t j = 0; j < common; ++j) cells[columnOf[j]] = grid_[from + j];
  }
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
