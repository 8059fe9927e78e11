#pragma once
// The level's windows behind the game end: the win, extra-steps and fail
// windows, and the deadlock-fail window in the round. InstallHud
// (hud/HudInstall.h) plugs them in.
#include <memory>
#include <string>
#include <vector>

#include "outcome/GameEndPresenter.h"

class CtrlGameplay;
class UiAddSteps;
class UiFail;
class UiWin;

class LevelWindows : public GameEndPresenter {
 public:
  LevelWindows();
  ~LevelWindows() override;
  void RefreshHud() override;
  void ShowWin() override;
  void ShowFail() override;
  void ShowFailWindow() override;
  engine::Vec2 GetStepsPosition() override;

  UiWin* GetWin() const { return win_.get(); }
  // The extra-steps window of the last loss (null before one).
  UiAddSteps* GetAddSteps() const { return addSteps_.empty() ? nullptr : addSteps_.back().get(); }
  UiFail* GetFail() const;

  // One level: the deadlock-fail window and the loss behind it, the barrage.
  static void Attach(CtrlGameplay* round);
  // Ends the running level at once, for screenshots and manual checks of
  // the end windows: "win" (every target met), "loss" (steps spent: the
  // extra-steps offer) or "fail" (the fail window). True once done; false
  // while no level waits for input yet.
  static bool ForceEnd(const std::string& how);
  // The presenter of the running level (null outside one).
  static LevelWindows* Current();

 private:
  std::unique_ptr<UiWin> win_;
  // Kept until the level ends: a window may still be animating out.
  std::vector<std::unique_ptr<UiAddSteps>> addSteps_;
  std::unique_ptr<UiFail> fail_;
};
