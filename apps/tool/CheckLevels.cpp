// Content check of the levels: every Level row's board and stage are built
// headless, as the level scene builds them, and every data error raised on
// the way is reported against the level's maps. Each target must be one the
// level can meet: its kind on the board (or brought in by the level's
// rules), and no more of it asked for than can ever appear.
#include <set>
#include <string>

#include "ToolCommand.h"
#include "board/LevelCheck.h"
#include "board/TargetSupply.h"
#include "common/Singleton.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "player/UserData.h"

namespace {

void CheckLevels(CheckReport& report) {
  if (TableLevel::GetInstance()->empty()) {
    report.Error("config/level.csv", "no levels loaded; the levels cannot be checked");
    return;
  }
  // Every role on stage, so each colour's stand points are tried.
  UserData::IdSet roles;
  for (auto& [id, row] : *TablePlayerRole::GetInstance()) roles.insert(id);
  Singleton<UserData>::GetInstance()->SetSelectedRoleNames(roles);
  for (const LevelCheckResult& r : LevelCheck::BuildAll()) {
    const CiLevel* row = TableLevel::GetInstance()->Find(r.levelId);
    const std::string maps = row != nullptr ? row->MapFileName + " / " + row->SceneMapFileName : r.levelId;
    const std::string where = "level " + r.levelId + " (" + maps + ")";
    if (!r.built) report.Error(where, "the board or the stage could not be built");
    std::set<std::string> seen;
    for (const std::string& e : r.errors)
      if (seen.insert(e).second) report.Error(where, e);
    // A picture the level draws that is not there shows as a placeholder.
    for (const std::string& p : r.pending)
      if (seen.insert(p).second) report.Error(where, p);
    if (r.built && r.waves == 0) report.Error(where, "the stage has no enemy");
    if (!r.built || row == nullptr) continue;
    for (size_t i = 0; i < row->TargetNames.size(); ++i) {
      const int count = i < row->TargetValues.size() ? row->TargetValues[i] : 0;
      const std::string problem = TargetSupply::Problem(r.supply, row->TargetNames[i], count);
      if (!problem.empty()) report.Error(where, problem);
    }
  }
}

QM_CONTENT_CHECK("40-levels", CheckLevels);

}  // namespace
