/*
 * Holds texts by key and language, merged from one or more workbooks, and answers lookups under a
 * reader-writer lock. A load converts its sheet into a local table first and takes the exclusive
 * lock only to merge. Each change also moves a process-wide generation, by which LanguageSwitcher
 * tells whether a text it kept is still current.
 */
#include "data/Multilanguage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "common/InformationBox.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/DataReader.h"
#include "data/ExcelXmlData.h"

namespace {
// Starts at 1, so a cache whose stored generation is 0 counts as not yet looked up.
std::atomic<uint64_t> g_generation{1};
void Changed() { g_generation.fetch_add(1, std::memory_order_acq_rel); }
}  // namespace

uint64_t Multilanguage::GetGeneration() { return g_generation.load(std::memory_order_acquire); }

struct Multilanguage::Impl {
  // Filled on the loading thread, read on the main thread.
  mutable std::shared_mutex mutex;
  // Text key, then column name, then text.
  CsvKeyedTable table;
  std::string language;
  std::vector<std::string> names;

  bool Add(ExcelXmlData& workbook, const std::string& source) {
    const auto& sheets = workbook.GetResult();
    auto it = sheets.find("Language");
    if (it == sheets.end()) {
      InformationBox::Show(source + ": the workbook has no sheet \"Language\"");
      return false;
    }
    const CsvGrid& grid = it->second;
    // The marker, a free row and the column names come before any text.
    if (grid.size() < 3) {
      InformationBox::Show(source + ": sheet \"Language\" needs at least three rows");
      return false;
    }
    // Converted apart from the held table, so a failed conversion leaves the held texts untouched.
    CsvKeyedTable added;
    if (!CsvRawGridDataConvert::ToTableWithKey(grid, added)) {
      InformationBox::Show(source + ": sheet \"Language\" does not start with a field orientation marker");
      return false;
    }
    std::unique_lock<std::shared_mutex> lock(mutex);
    // Merges cell by cell: a second workbook with the same key and a new column extends the row,
    // while a cell of the same key and column is overwritten.
    for (auto& [key, row] : added) {
      CsvRow& into = table[key];
      for (auto& [column, text] : row) into[column] = std::move(text);
    }
    // The third row names the columns; languages start at the third column.
    const auto& header = grid[2];
    for (size_t c = 2; c < header.size(); ++c) {
      if (header[c].empty()) continue;
      // A second load must not list a language twice.
      if (std::find(names.begin(), names.end(), header[c]) == names.end()) names.push_back(header[c]);
    }
    // Moved while the lock is still held: a reader that sees the new generation has to wait for
    // the lock and so finds the new texts.
    Changed();
    return true;
  }
};

Multilanguage::Multilanguage() : impl_(std::make_unique<Impl>()) { Changed(); }
Multilanguage::~Multilanguage() { Changed(); }

bool Multilanguage::LoadFromExcelXml(const std::string& path) {
  ExcelXmlData workbook;
  if (!workbook.Load(path)) return false;
  return impl_->Add(workbook, path);
}

bool Multilanguage::LoadFromExcelXmlText(const std::string& text) {
  ExcelXmlData workbook;
  if (!workbook.Parse(text)) return false;
  return impl_->Add(workbook, "language workbook");
}

// A cell that exists but is empty is returned as it is, not replaced by fallback.
std::string Multilanguage::GetStringIn(const std::string& language, const std::string& key,
                                       const std::string& fallback) const {
  // An unnamed column is no language.
  if (language.empty()) return fallback;
  std::shared_lock<std::shared_mutex> lock(impl_->mutex);
  auto row = impl_->table.find(key);
  if (row == impl_->table.end()) return fallback;
  auto cell = row->second.find(language);
  return cell == row->second.end() ? fallback : cell->second;
}

// The two calls lock one after the other, not nested, since a thread must not lock a shared_mutex
// it already holds.
std::string Multilanguage::GetString(const std::string& key, const std::string& fallback) const {
  return GetStringIn(GetLanguage(), key, fallback);
}

bool Multilanguage::HasKey(const std::string& key) const {
  std::shared_lock<std::shared_mutex> lock(impl_->mutex);
  return impl_->table.count(key) != 0;
}

std::vector<std::string> Multilanguage::GetKeys() const {
  std::shared_lock<std::shared_mutex> lock(impl_->mutex);
  std::vector<std::string> keys;
  for (const auto& [k, row] : impl_->table) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The name is not checked against the loaded languages; one without a column makes GetString
// return its fallback.
void Multilanguage::SetLanguage(const std::string& name) {
  std::unique_lock<std::shared_mutex> lock(impl_->mutex);
  impl_->language = name;
  Changed();
}

std::string Multilanguage::GetLanguage() const {
  std::shared_lock<std::shared_mutex> lock(impl_->mutex);
  return impl_->language;
}

std::vector<std::string> Multilanguage::GetLoadedLanguageNames() const {
  std::shared_lock<std::shared_mutex> lock(impl_->mutex);
  return impl_->names;
}

// The language goes too, so after a new load GetString still gives fallbacks until SetLanguage is
// called.
void Multilanguage::Reset() {
  std::unique_lock<std::shared_mutex> lock(impl_->mutex);
  impl_->table.clear();
  impl_->language.clear();
  impl_->names.clear();
  Changed();
}
