/*
 * Turns workbook XML into one grid per sheet name. Load fetches the text and hands it to Parse,
 * which walks the sheets under the root and has ParseSheet append each one's rows to its grid and
 * pad them to equal length. Elements are matched without their namespace prefix, but attributes
 * need the literal "ss:" prefix. Impl keeps the first error message, and a failing call shows it
 * once, after the remaining sheets have been tried.
 */
#include "data/ExcelXmlData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "common/InformationBox.h"
#include "data/DataReader.h"

namespace {

// Element name without its namespace prefix ("ss:Data" -> "Data").
bool IsNamed(const tinyxml2::XMLElement* e, const char* local) {
  const char* name = e->Name();
  const char* colon = std::strrchr(name, ':');
  return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

// Looks at direct children only and returns the first match in document order, or nullptr.
const tinyxml2::XMLElement* FirstNamed(const tinyxml2::XMLElement* parent, const char* local) {
  for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    if (IsNamed(e, local)) return e;
  return nullptr;
}

// Every piece of text inside the element, so rich text (<Font>, <B>, ...)
// reads as its plain characters.
void AppendText(const tinyxml2::XMLNode* node, std::string& out) {
  // Recurses in document order, so "a", a bold "b" and "c" join to "abc". Comments are neither
  // text nor element and are skipped.
  for (auto* c = node->FirstChild(); c; c = c->NextSibling()) {
    if (auto* t = c->ToText()) out += t->Value();
    else if (c->ToElement()) AppendText(c, out);
  }
}

// Absent means "go on at the running position", which is why it is kept apart from Bad, an index
// that is not a number or is out of range.
enum class IndexState { Absent, Ok, Bad };

// Writes out only when it returns Ok.
IndexState ReadIndex(const tinyxml2::XMLElement* e, long limit, long& out) {
  const char* text = e->Attribute("ss:Index");
  if (!text) return IndexState::Absent;
  int64_t v = 0;
  if (e->QueryInt64Attribute("ss:Index", &v) != tinyxml2::XML_SUCCESS || v < 1 || v > limit) return IndexState::Bad;
  out = static_cast<long>(v);
  return IndexState::Ok;
}

}  // namespace

struct ExcelXmlData::Impl {
  std::map<std::string, CsvGrid> result;
  std::string error;

  // Keeps the first message, as later faults must not hide it. It always returns false so that
  // callers can assign it to ok.
  bool Fail(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }

  // Parses one sheet into grid; false when a limit is broken (the rows
  // before the fault stay).
  bool ParseSheet(const tinyxml2::XMLElement* sheet, const std::string& name, CsvGrid& grid) {
    // A sheet without a Table is no fault: it adds no rows, though its name already has an entry
    // in the result.
    const auto* table = FirstNamed(sheet, "Table");
    size_t longest = 0;
    bool ok = true;
    if (table) {
      // The row number expected next, counted from 1, while v is the number this row claims. After
      // one plain row i is 2; a row with index 4 then appends two empty rows, lands fourth and
      // sets i to 5. A second sheet of the same name starts at 1 again, after the rows already in
      // the grid.
      long i = 1;
      for (auto* row = table->FirstChildElement(); row && ok; row = row->NextSiblingElement()) {
        if (!IsNamed(row, "Row")) continue;
        long v = i;
        switch (ReadIndex(row, kMaxRows, v)) {
          case IndexState::Bad:
            ok = Fail("workbook sheet '" + name + "' line " + std::to_string(row->GetLineNum()) +
                      ": row index is not between 1 and " + std::to_string(kMaxRows));
            // Goes on with the row loop, not the switch; its condition then sees ok as false and
            // ends the walk.
            continue;
          case IndexState::Ok:
            // A row index may also go back; the row is then simply appended.
            for (; i < v; ++i) grid.emplace_back();
            break;
          case IndexState::Absent:
            v = i;
            break;
        }
        // The index check alone does not bound the grid: rows without an index and sheets sharing
        // a name also make it grow.
        if (static_cast<long>(grid.size()) >= kMaxRows) {
          ok = Fail("workbook sheet '" + name + "' has more than " + std::to_string(kMaxRows) + " rows");
          break;
        }
        std::vector<std::string> cellsOfRow;
        // Same scheme for columns: a first cell with index 3 puts two empty cells before itself.
        long c = 1;
        for (auto* cell = row->FirstChildElement(); cell; cell = cell->NextSiblingElement()) {
          if (!IsNamed(cell, "Cell")) continue;
          long w = c;
          switch (ReadIndex(cell, kMaxColumns, w)) {
            case IndexState::Bad:
              ok = Fail("workbook sheet '" + name + "' line " + std::to_string(cell->GetLineNum()) +
                        ": cell index is not between 1 and " + std::to_string(kMaxColumns));
              break;
            case IndexState::Ok:
              for (; c < w; ++c) cellsOfRow.emplace_back();
              break;
            case IndexState::Absent:
              w = c;
              break;
          }
          // The break inside the switch leaves only the switch, so the cell loop has to be ended
          // here.
          if (!ok) break;
          if (static_cast<long>(cellsOfRow.size()) >= kMaxColumns) {
            ok = Fail("workbook sheet '" + name + "' line " + std::to_string(cell->GetLineNum()) +
                      ": more than " + std::to_string(kMaxColumns) + " cells in a row");
            break;
          }
          std::string text;
          // A cell without Data still takes its column, as an empty text.
          if (const auto* data = FirstNamed(cell, "Data")) AppendText(data, text);
          cellsOfRow.push_back(std::move(text));
          c = w + 1;
        }
        // The row with the fault is not added; those before it stay.
        if (!ok) break;
        longest = std::max(longest, cellsOfRow.size());
        grid.push_back(std::move(cellsOfRow));
        i = v + 1;
        // Counts the size after padding, rows times the longest row, because one wide row widens
        // all the others. 65536 rows of 16 cells are exactly 1048576 and pass; with 17 cells they
        // do not. Empty rows count as one cell each.
        long cells = static_cast<long>(grid.size()) * static_cast<long>(std::max(longest, size_t{1}));
        if (cells > kMaxCellsPerSheet) {
          ok = Fail("workbook sheet '" + name + "' would hold more than " + std::to_string(kMaxCellsPerSheet) +
                    " cells");
          break;
        }
      }
    }
    // After a fault, keep only as many rows as fit the cell limit once padded.
    if (!ok && longest > 0) {
      // With a longest row of 256 cells, 4096 rows are kept. The cut has to come before the
      // padding below, which would otherwise allocate the oversized grid.
      size_t fit = static_cast<size_t>(kMaxCellsPerSheet) / longest;
      if (grid.size() > fit) grid.resize(fit);
    }
    // Every row of the grid as long as the longest row of this sheet.
    for (auto& row : grid)
      if (row.size() < longest) row.resize(longest);
    return ok;
  }
};

ExcelXmlData::ExcelXmlData() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ExcelXmlData::~ExcelXmlData() = default;

bool ExcelXmlData::Load(const std::string& path) {
  std::string text;
  if (!DataReader::Read(path, text)) {
    // Drops the previous workbook, so that GetResult does not return old sheets after a failed
    // Load.
    impl_->result.clear();
    impl_->error = "missing workbook " + path;
    InformationBox::Show(impl_->error);
    return false;
  }
  return Parse(text);
}

bool ExcelXmlData::Parse(const std::string& text) {
  impl_->result.clear();
  impl_->error.clear();
  // Entities are decoded, and spaces and line breaks inside cell texts are kept as they stand.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    impl_->Fail(std::string("damaged workbook XML: ") + doc.ErrorStr());
    InformationBox::Show(impl_->error);
    return false;
  }
  bool ok = true;
  if (const auto* root = doc.RootElement()) {
    for (auto* sheet = root->FirstChildElement(); sheet; sheet = sheet->NextSiblingElement()) {
      if (!IsNamed(sheet, "Worksheet")) continue;
      const char* name = sheet->Attribute("ss:Name");
      std::string sheetName = name ? name : "";
      // A later sheet of the same name goes on filling the same grid.
      if (!impl_->ParseSheet(sheet, sheetName, impl_->result[sheetName])) ok = false;
    }
  }
  if (!ok) InformationBox::Show(impl_->error);
  return ok;
}

const std::map<std::string, CsvGrid>& ExcelXmlData::GetResult() const { return impl_->result; }
const std::string& ExcelXmlData::GetError() const { return impl_->error; }
