#pragma once
// Every seam of the board module: how a configured level becomes the
// running scene. The level scene is built far above the board, so the
// module that builds it plugs the launcher in. One writer: InstallHud (the
// level scene with its outcome, windows and HUD); tests may replace it.
#include <functional>
#include <string>

#include "common/SlotState.h"

struct BoardSlots {
  static BoardSlots& Get();

  // Starts the configured level; empty: LevelSceneLauncher's default, an
  // empty scene named "SceneGameplay".
  std::function<void(const std::string& levelId)> launchLevel;

  static SlotList List();
};
