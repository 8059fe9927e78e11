#pragma once
// What the console asks of screens above it: the level-start window and the
// world map refresh after the console changed the roles or the current
// level. The screens plug these in at start-up; until then they do nothing.
#include <functional>

struct ConsoleHooks {
  static ConsoleHooks& Get() {
    static ConsoleHooks hooks;
    return hooks;
  }
  void Reset() { *this = ConsoleHooks(); }

  std::function<void()> refreshLevelStart;
  std::function<void()> refreshWorldMap;

  void RefreshLevelStart() const {
    if (refreshLevelStart) refreshLevelStart();
  }
  void RefreshWorldMap() const {
    if (refreshWorldMap) refreshWorldMap();
  }
};
