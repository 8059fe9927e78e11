#pragma once
// Every seam of the outcome module: what the game end asks of the level's
// windows and HUD, through the presenter (GameEndPresenter). One writer:
// InstallHud; tests may replace it.
#include <functional>
#include <memory>

#include "common/SlotState.h"
#include "outcome/GameEndPresenter.h"

struct OutcomeSlots {
  static OutcomeSlots& Get();

  // Every game end made after this gets the maker's presenter (null: the
  // do-nothing one).
  std::function<std::shared_ptr<GameEndPresenter>()> makePresenter;

  static SlotList List();
};
