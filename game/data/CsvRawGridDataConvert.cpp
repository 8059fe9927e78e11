/*
 * Builds a keyed table from a parsed grid with one template: a const grid has its cells copied, an
 * expendable one has them moved. The marker picks the layout, and the table is cleared only after
 * a known marker is found.
 */
#include "data/CsvRawGridDataConvert.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

template <class Grid>
bool Convert(Grid& grid, CsvKeyedTable& table) {
  constexpr bool kMove = !std::is_const_v<Grid>;
  auto take = [](auto& cell) -> decltype(auto) {
    if constexpr (kMove)
      return std::move(cell);
    else
      return static_cast<const std::string&>(cell);
  };
  if (grid.empty() || grid[0].empty()) return false;
  const std::string& marker = grid[0][0];

  if (marker == CsvRawGridDataConvert::LandscapeMarker()) {
    table.clear();
    // With no rows after the names the result is an empty table, which still counts as success.
    if (grid.size() < 3) return true;
    const auto& names = grid[2];
    table.reserve(grid.size() - 3);
    for (size_t r = 3; r < grid.size(); ++r) {
      auto& cells = grid[r];
      if (cells.empty()) continue;
      // The key is copied before cell 0 is itself stored as a column. With columns Id, A, B, the
      // lines "7,w,5" and "7,x" share a record that ends with A = x and B = 5.
      CsvRow& record = table[cells[0]];
      if (record.empty()) record.reserve(names.size());
      size_t common = std::min(cells.size(), names.size());
      for (size_t j = 0; j < common; ++j) record[names[j]] = take(cells[j]);
      for (size_t j = common; j < names.size(); ++j) record.try_emplace(names[j]);
    }
    return true;
  }

  if (marker == CsvRawGridDataConvert::PortraitMarker()) {
    table.clear();
    if (grid.size() < 2) return true;
    // Copy the keys first: moving cells out of row 1 would empty them.
    const std::vector<std::string> keys(grid[1].begin(), grid[1].end());
    for (size_t j = 2; j < keys.size(); ++j) {
      if (keys[j].empty()) continue;
      CsvRow& record = table[keys[j]];
      // Starting at row 1 stores the key as a field of its record too.
      for (size_t k = 1; k < grid.size(); ++k) {
        auto& cells = grid[k];
        if (cells.size() < 2 || cells[1].empty()) continue;
        if (j < cells.size())
          record[cells[1]] = take(cells[j]);
        else
          record.try_emplace(cells[1]);
      }
    }
    return true;
  }
  return false;
}

}  // namespace

bool CsvRawGridDataConvert::ToTableWithKey(const CsvGrid& grid, CsvKeyedTable& table) { return Convert(grid, table); }

bool CsvRawGridDataConvert::ToTableWithKey(CsvGrid&& grid, CsvKeyedTable& table) { return Convert(grid, table); }
