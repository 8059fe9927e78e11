/*
 * Turns grids of cells into CSV text, quoting through Cell, and flattens keyed tables into grids
 * that Grid can then write.
 */
#include "data/CsvWriter.h"

#include <algorithm>
#include <set>

std::string CsvWriter::Cell(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  // Example: the three characters a"b come out as "a""b", six characters with the outer quotes.
  for (char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string CsvWriter::Grid(const CsvGrid& grid) {
  std::string out;
  for (const auto& row : grid) {
    if (row.empty() || (row.size() == 1 && row[0].empty())) {
      out += "\"\"\r\n";
      continue;
    }
    for (size_t j = 0; j < row.size(); ++j) {
      if (j) out.push_back(',');
      out += Cell(row[j]);
    }
    out += "\r\n";
  }
  return out;
}

CsvGrid CsvWriter::KeyedToGrid(const CsvKeyedTable& table) {
  // Collects the union of the column names over all rows, since rows may differ; the set removes
  // duplicates and sorts.
  std::set<std::string> names;
  std::vector<std::string> keys;
  keys.reserve(table.size());
  for (const auto& [key, row] : table) {
    keys.push_back(key);
    for (const auto& [name, cell] : row) names.insert(name);
  }
  std::sort(keys.begin(), keys.end());
  CsvGrid grid;
  grid.emplace_back();
  grid.back().push_back("key");
  grid.back().insert(grid.back().end(), names.begin(), names.end());
  for (const auto& key : keys) {
    const CsvRow& row = table.at(key);
    std::vector<std::string> cells{key};
    // Walks the same set that made the header, so each cell lands under its own name.
    for (const auto& name : names) {
      auto it = row.find(name);
      cells.push_back(it == row.end() ? std::string() : it->second);
    }
    grid.push_back(std::move(cells));
  }
  return grid;
}
