#pragma once
// What the game end asks of the level's windows and HUD: refresh the HUD,
// open the win window, offer extra steps (and through them the fail
// window), give the roles lent for the demo level back, and tell where the
// step counter stands. Every call does nothing by default; the level
// windows plug in theirs (OutcomeSlots::makePresenter).
#include "engine/Types.h"

class GameEndPresenter {
 public:
  virtual ~GameEndPresenter() = default;
  virtual void RefreshHud() {}
  // The level is won and settled.
  virtual void ShowWin() {}
  // The level is lost (the extra-steps window, then the fail window).
  virtual void ShowFail() {}
  // The fail window at once, without the extra-steps offer (a board that
  // could not be unlocked).
  virtual void ShowFailWindow() {}
  virtual void RestoreDemoRoles() {}
  // World position of the HUD's step counter, where the step shots start.
  virtual engine::Vec2 GetStepsPosition() { return {}; }
};
