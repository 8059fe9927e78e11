/*
 * Holds the opening steps shared by the end windows. Present stores the level's items and prepares
 * the window, board and HUD; PlayShowThen chains the next step to the end of the "Show" clip.
 */
#include "hud/EndWindowOpening.h"

#include <string>

#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Timeline.h"
#include "gameplay/LyrElimination.h"
#include "hud/HudNodes.h"
#include "hud/LevelNameHelper.h"
#include "hud/UiCollected.h"
#include "hud/UiGame.h"
#include "rewards/RewardHeader.h"

void EndWindowOpening::Present(UiCollected& collected, RewardHeader& header, engine::Node* txtLevel) {
  // Counts without a value stay all but invisible.
  collected.SetNumericalColor({0, 0, 0, 1});
  // The items go into the profile before the header refresh, so the refresh can already count
  // them.
  UiCollected::AddToUserData();
  header.Refresh();
  if (auto* board = InstanceGlobalAccess<LyrElimination>::GetInstance()) board->ShowMask();
  if (UiGame* hud = InstanceGlobalAccess<UiGame>::GetInstance()) hud->FadeOutPlayControls();
  // A null label is harmless here: GetText gives an empty string and SetText does nothing.
  std::string text = HudNodes::GetText(txtLevel);
  HudNodes::ReplaceAll(text, "{LevelId}", LevelNameHelper::GetName(GameState::GetInstance()->Id));
  HudNodes::SetText(txtLevel, text);
}

void EndWindowOpening::PlayShowThen(engine::ActionTimeline* timeline, std::function<void()> then) {
  // Here `then` runs before this function returns, so the caller must have its state ready before
  // the call.
  if (timeline == nullptr || !timeline->isAnimationInfoExists("Show")) {
    then();
    return;
  }
  timeline->setAnimationEndCallFunc("Show", [timeline, then] {
    timeline->clearAnimationEndCallFunc("Show");
    then();
  });
  timeline->play("Show", false);
}
