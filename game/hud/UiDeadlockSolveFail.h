#pragma once
// Tells the player the board could not be unlocked; "OK" ends the level as
// a loss (the confirm callback) and closes the window.
#include <functional>

#include "app/UiBasePopup.h"
#include "data/LanguageSwitcher.h"
#include "hud/UiTarget.h"

class UiDeadlockSolveFail : public UiBasePopup {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/deadlock_solve_fail/deadlock_solve_fail.csb";

  explicit UiDeadlockSolveFail(std::function<void()> confirm = nullptr);
  void Init() override;
  void Show() override;
  void Refresh();
  void OnClickOk();

 private:
  std::function<void()> confirm_;
  engine::Node* txtLevel_ = nullptr;
  std::string levelText_;
  UiTarget target_;
  LanguageSwitcher language_;
};
