#pragma once
// Every seam of the console module: the refreshes it asks of the screens
// above it (ConsoleHooks). One writer: InstallWorldMap.
#include "common/SlotState.h"
#include "console/ConsoleHooks.h"

struct ConsoleSlots {
  static SlotList List() {
    const ConsoleHooks& hooks = ConsoleHooks::Get();
    return {
        {"console", "refreshLevelStart", "worldmap", static_cast<bool>(hooks.refreshLevelStart)},
        {"console", "refreshWorldMap", "worldmap", static_cast<bool>(hooks.refreshWorldMap)},
    };
  }
};
