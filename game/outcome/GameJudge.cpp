/*
 * Turns remaining targets, steps and enemy hit points into verdicts. The static rules work only on
 * their arguments; the overload taking a level state feeds its targets and steps to the rule and
 * remembers the answer.
 */
#include "outcome/GameJudge.h"

#include "board/GameState.h"
#include "data/CiLevel.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

// The first target still owed decides. With {A: 0, B: 2} the answer is kGoesOn at 3 steps and
// kLost at 0; an empty map is won.
int GameJudge::Judge(const std::map<std::string, int>& targets, int stepsLeft) {
  for (const auto& [name, remaining] : targets) {
    if (remaining >= 1) return stepsLeft > 0 ? kGoesOn : kLost;
  }
  return kWon;
}

int GameJudge::Judge(const GameState& level) {
  last_ = Judge(level.Targets, level.StepsLeft);
  return last_;
}

// Null entries and entities without a life component do not hold a wave open, and an empty wave is
// beaten.
bool GameJudge::IsWaveBeaten(const std::vector<Entity*>& wave) {
  for (Entity* enemy : wave) {
    auto* life = enemy != nullptr ? enemy->FindComponent<ComLife>() : nullptr;
    if (life != nullptr && life->GetHp() > 0) return false;
  }
  return true;
}

bool GameJudge::IsWinWave(const std::vector<std::vector<Entity*>>& waves, int waveIndex) {
  if (waveIndex < 0 || static_cast<size_t>(waveIndex) >= waves.size()) return true;
  return IsWaveBeaten(waves[static_cast<size_t>(waveIndex)]);
}

bool GameJudge::IsWinAllEnemies(const std::vector<std::vector<Entity*>>& waves) {
  for (const auto& wave : waves) {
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
