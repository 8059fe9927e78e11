#include "outcome/GameJudge.h"

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "data/CiLevel.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

int GameJudge::Judge(const std::map<std::string, int>& targets, int stepsLeft) {
  for (const auto& [name, remaining] : targets) {
    if (remaining >= 1) return stepsLeft > 0 ? kGoesOn : kLost;
  }
  return kWon;
}

int GameJudge::Judge() {
  const GameState* state = GameState::GetInstance();
  last_ = Judge(state->Targets, state->StepsLeft);
  return last_;
}

bool GameJudge::IsWaveBeaten(const std::vector<Entity*>& wave) {
  for (Entity* enemy : wave) {
    auto* life = enemy != nullptr ? enemy->FindComponent<ComLife>() : nullptr;
    if (life != nullptr && life->GetHp() > 0) return false;
  }
  return true;
}

bool GameJudge::IsWinWave() const {
  const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return true;
  int w = GameState::GetInstance()->WaveIndex;
  if (w < 0 || static_cast<size_t>(w) >= stage->enemyWaves.size()) return true;
  return IsWaveBeaten(stage->enemyWaves[static_cast<size_t>(w)]);
}

bool GameJudge::IsWinAllEnemies() const {
  const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return true;
  for (const auto& wave : stage->enemyWaves) {
    if (!IsWaveBeaten(wave)) return false;
  }
  return true;
}

bool GameJudge::HasTargets(const CiLevel& level) {
  for (size_t i = 0; i < level.TargetNames.size(); ++i) {
    if (!level.TargetNames[i].empty() && i < level.TargetValues.size() && level.TargetValues[i] >= 1) return true;
  }
  return false;
}
