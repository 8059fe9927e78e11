// Content check of the configuration tables (see game/data/TableCheck.h).
#include "ToolCommand.h"
#include "data/TableCheck.h"

namespace {

void checkTables(CheckReport& report) {
  TableCheckReport tables = TableCheck::Run();
  report.tables += tables.tables;
  report.rows += tables.rows;
  for (auto& [file, message] : tables.errors) report.Error(file, message);
  // The sample game is complete: a file a table names and the game would
  // miss (a picture drawn as a placeholder, a silent sound) is an error.
  for (auto& [file, message] : tables.pending) report.Error(file, "missing, named by " + message);
}

QM_CONTENT_CHECK("10-tables", checkTables);

}  // namespace
