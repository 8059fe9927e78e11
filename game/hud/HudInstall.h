#pragma once
// The level's interface plugged into the modules below it: the HUD into the
// level scene (GameplaySlots::makeUi), the win, extra-steps and fail windows
// behind the game end (OutcomeSlots::makePresenter) and the level start
// (BoardSlots::launchLevel: a level scene with its outcome, its windows and
// the deadlock-fail window). Safe to call again.
void InstallHud();
