// Content check of the configuration tables (see game/data/TableCheck.h).
#include "ToolCommand.h"
#include "data/TableCheck.h"

namespace {

void checkTables(CheckReport& report) {
  TableCheckReport tables = TableCheck::Run();
  report.tables += tables.tables;
  report.rows += tables.rows;
  for (auto& [file, message] : tables.errors) report.Error(file, message);
  for (auto& [file, message] : tables.pending) report.Pending(file, "named by " + message);
}

QM_CONTENT_CHECK("10-tables", checkTables);

}  // namespace
