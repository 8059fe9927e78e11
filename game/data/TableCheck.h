#pragma once
// The content check of the configuration tables: loads every file the game
// loads at start-up (through the ConfigLoader, exactly as the game does) and
// lists what is wrong with the data:
//   - a missing file, a column the converter reads that the file lacks, a
//     cell that does not read as its column's syntax;
//   - every message the loader and the converters report while loading;
//   - ids that name missing rows, piece weights that are empty or all zero,
//     bonus rates that do not rise, guide steps of unknown levels, ...
// Files the tables name that later work will add (maps, layouts, pictures,
// sounds, animation and particle descriptions) are listed as pending, not
// as errors, while they are absent.
//
// Meant for a tool or test process: it empties the tables first so the
// result does not depend on an earlier load.
#include <string>
#include <utility>
#include <vector>

struct TableCheckReport {
  int tables = 0;                                            // files read
  int rows = 0;                                              // keyed rows read over all files
  std::vector<std::pair<std::string, std::string>> errors;   // (file, message), in report order
  std::vector<std::pair<std::string, std::string>> pending;  // (asset file, who names it)
};

class TableCheck {
 public:
  static TableCheckReport Run();
  // Empties all 27 tables (the General row too).
  static void ClearTables();
};
