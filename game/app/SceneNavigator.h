#pragma once
// Scene changes that code low in the library asks for (a window's "back to
// the map", a level's exit), while the scenes themselves are made higher
// up. Each slot does nothing until the module owning that scene plugs it in
// at start-up; Go* calls report whether anything handled the request.
#include <functional>
#include <string>

struct SceneNavigator {
  static SceneNavigator& Get();
  // Everything back to do-nothing (tests).
  void Reset();

  std::function<void()> toWorldMap;
  std::function<void()> toLottery;
  // The role-growth scene (the map menu's role button).
  std::function<void()> toRoleGrowth;
  // Replays or enters a level through the normal level start.
  std::function<void(const std::string& levelId)> toLevel;

  // How the lottery was left ("Next": the player goes on to the next
  // level). The map takes it once, when it is entered.
  std::string lotteryExit;
  std::string TakeLotteryExit();

  bool GoToWorldMap() const;
  bool GoToLottery() const;
  bool GoToRoleGrowth() const;
  bool GoToLevel(const std::string& levelId) const;
};
