#include "board/ConfiguratorLevelData.h"

#include "board/GameState.h"
#include "board/LevelSceneLauncher.h"
#include "board/MapSizeLimit.h"
#include "common/InformationBox.h"
#include "data/TableLevel.h"
#include "player/EnergyRecovery.h"
#include "services/StatisticalUmeng.h"

bool ConfiguratorLevelData::ConfigLevel(const std::string& levelId) {
  GameState* state = GameState::GetInstance();
  state->Reset();
  const CiLevel* row = TableLevel::GetInstance()->Find(levelId);
  if (row == nullptr) {
    InformationBox::Show("Level表找不到ID：" + levelId);
    return false;
  }
  // A map beyond the size limit would take long to build, or never finish:
  // the level is refused before anything starts.
  for (bool board : {true, false}) {
    const std::string& file = board ? row->MapFileName : row->SceneMapFileName;
    int width = 0, height = 0;
    if (!MapSizeLimit::ReadSize(file, width, height)) continue;  // the builders report a missing map
    const std::string problem =
        board ? MapSizeLimit::BoardProblem(file, width, height) : MapSizeLimit::StageProblem(file, width, height);
    if (!problem.empty()) {
      InformationBox::Show("level " + levelId + " cannot start: " + problem);
      return false;
    }
  }
  // The padding goes into the level state's copy: the shared table row stays
  // as it was read, so a later reader sees the file's values.
  state->GetLevel() = *row;
  std::vector<int>& values = state->TargetValues;
  for (size_t i = 0; i < state->TargetNames.size(); ++i) {
    if (values.size() <= i) values.push_back(0);
    state->SetTarget(state->TargetNames[i], values[i]);
  }
  state->BeginSteps(state->Steps);
  return true;
}

bool ConfiguratorLevelData::StartLevel(const std::string& levelId) {
  if (!ConfigLevel(levelId)) return false;
  GameState* state = GameState::GetInstance();
  if (!Singleton<EnergyRecovery>::GetInstance()->SpendForLevelStart(state->ActionPoints)) return false;
  StatisticalUmeng* analytics = Singleton<StatisticalUmeng>::GetInstance();
  analytics->use("Energy", state->ActionPoints, 0);
  analytics->startLevel(levelId);
  LevelSceneLauncher::Launch(levelId);
  return true;
}
