/*
 * Keeps one process-wide slot table and reports whether its maker is set.
 */
#include "outcome/OutcomeSlots.h"

OutcomeSlots& OutcomeSlots::Get() {
  static OutcomeSlots slots;
  return slots;
}

SlotList OutcomeSlots::List() { return {{"outcome", "makePresenter", "hud", static_cast<bool>(Get().makePresenter)}}; }
