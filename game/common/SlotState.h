#pragma once
// One seam as a module lists it: lower code calls through the slot, a higher
// module fills it at start-up. Each module's slots header lists its own; the
// start-up gathers them all (InstallGame, ListSlots), so a test or the
// runner can tell which seams are live.
#include <string>
#include <vector>

struct SlotState {
  std::string module;     // the module that declares and calls the slot
  std::string name;
  std::string installer;  // the one writer: a module's Install, or "runner" for the headless runner's own
  bool live = false;      // something is plugged in now
};

using SlotList = std::vector<SlotState>;
