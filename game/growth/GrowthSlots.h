#pragma once
// Every seam of the growth module: the growth scene's lesson (z 1), made by
// the module that teaches it; it may return null. One writer: InstallGuide.
#include <functional>

#include "common/SlotState.h"

namespace engine {
class Node;
}

struct GrowthSlots {
  static GrowthSlots& Get();

  std::function<engine::Node*()> makeGuide;

  static SlotList List();
};
