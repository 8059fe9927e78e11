#pragma once
// Every seam of the world map module: the map's lessons (z 20), made by the
// module that teaches them; it may return null. One writer: InstallGuide.
#include <functional>

#include "common/SlotState.h"

namespace engine {
class Node;
}

struct WorldMapSlots {
  static WorldMapSlots& Get();

  std::function<engine::Node*()> makeGuide;

  static SlotList List();
};
