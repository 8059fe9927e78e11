/*
 * Keeps one shared set of scene-change slots; each Go call runs its slot if filled and returns
 * whether it did, not whether the scene changed.
 */
#include "app/SceneNavigator.h"

SceneNavigator& SceneNavigator::Get() {
  static SceneNavigator navigator;
  return navigator;
}

void SceneNavigator::Reset() { *this = SceneNavigator(); }

std::string SceneNavigator::TakeLotteryExit() {
  std::string exit;
  // The swap empties the member, so a second call gets an empty string.
  exit.swap(lotteryExit);
  return exit;
}

bool SceneNavigator::GoToWorldMap() const {
  if (!toWorldMap) return false;
  toWorldMap();
  return true;
}

bool SceneNavigator::GoToLottery() const {
  if (!toLottery) return false;
  toLottery();
  return true;
}

bool SceneNavigator::GoToRoleGrowth() const {
  if (!toRoleGrowth) return false;
  toRoleGrowth();
  return true;
}

bool SceneNavigator::GoToLevel(const std::string& levelId) const {
  if (!toLevel) return false;
  toLevel(levelId);
  return true;
}
