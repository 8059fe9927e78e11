// Content check of the levels' targets: a level that asks for nothing is
// won by its first round, which is never what its author meant.
#include <map>
#include <string>

#include "ToolCommand.h"
#include "data/TableLevel.h"
#include "outcome/GameJudge.h"

namespace {

void CheckTargets(CheckReport& report) {
  // Sorted, so the report reads the same on every run.
  std::map<std::string, const CiLevel*> levels;
  for (const auto& [id, row] : *TableLevel::GetInstance()) levels[id] = &row;
  for (const auto& [id, row] : levels) {
    if (GameJudge::HasTargets(*row)) continue;
    report.Error("config/level.csv", "level " + id + " has no target (TargetNames with a TargetValues count of 1 or more); it is won by its first round");
  }
}

QM_CONTENT_CHECK("50-targets", CheckTargets);

}  // namespace
