/*
 * Keeps one shared set of slots, made on first use, through which the gameplay code reaches parts
 * that other modules supply. Callers get a usable round link even when no round is running, and
 * List reports which slots are filled.
 */
#include "gameplay/GameplaySlots.h"

GameplaySlots& GameplaySlots::Get() {
  static GameplaySlots slots;
  return slots;
}

// Starts from empty slots and carries over just the five moved here. A new slot that has to
// survive a reset needs its own line.
void GameplaySlots::Reset() {
  GameplaySlots fresh;
  fresh.makeUi = std::move(makeUi);
  fresh.makeGuide = std::move(makeGuide);
  fresh.levelClosed = std::move(levelClosed);
  fresh.inputOpened = std::move(inputOpened);
  fresh.inputDriver = std::move(inputDriver);
  *this = std::move(fresh);
}

// The fallback spares callers a null check: without a round, ComputeScope gives an empty list and
// Eliminate does nothing.
RoundLink& GameplaySlots::Round() {
  static RoundLink nothing;
  return round != nullptr ? *round : nothing;
}

SlotList GameplaySlots::List() {
  const GameplaySlots& s = Get();
  return {
      {"gameplay", "makeBombMover", "gameplay", static_cast<bool>(s.makeBombMover)},
      {"gameplay", "makeScopeDisplay", "gameplay", static_cast<bool>(s.makeScopeDisplay)},
      {"gameplay", "makeTransformer", "gameplay", static_cast<bool>(s.makeTransformer)},
      {"gameplay", "makeSkillPrompt", "gameplay", static_cast<bool>(s.makeSkillPrompt)},
      {"gameplay", "makeHint", "gameplay", static_cast<bool>(s.makeHint)},
      {"gameplay", "makeCombo", "outcome", static_cast<bool>(s.makeCombo)},
      {"gameplay", "collect", "outcome", static_cast<bool>(s.collect)},
      {"gameplay", "makeUi", "hud", static_cast<bool>(s.makeUi)},
      {"gameplay", "makeGuide", "guide", static_cast<bool>(s.makeGuide)},
      {"gameplay", "levelClosed", "runner", static_cast<bool>(s.levelClosed)},
      {"gameplay", "inputOpened", "runner", static_cast<bool>(s.inputOpened)},
      {"gameplay", "inputDriver", "runner", static_cast<bool>(s.inputDriver)},
  };
}
