/*
 * Couples a saved countdown with a use counter in the string store. Start changes both in memory,
 * Reset also writes both, and Update tells whether the next use is allowed.
 */
#include "player/TimeLimiterSlotMachine.h"

#include <algorithm>

#include "common/GameClock.h"
#include "player/DataAccess.h"
#include "player/PlayerSupport.h"
#include "player/SaveTextHelper.h"
#include "player/UserDataKv.h"

namespace {
constexpr const char* kUseCount = "slot_machine_use_count";
}

TimeLimiterSlotMachine::TimeLimiterSlotMachine() : TimeLimiterSlotMachine(FileName()) {}

TimeLimiterSlotMachine::TimeLimiterSlotMachine(std::string path) : CountdownTimer(std::move(path), 600, GameClock::Now()) {
  SetHoldsWhenClockGoesBack(true);
  Load();
}

bool TimeLimiterSlotMachine::Update() { return Update(*Singleton<UserDataKv>::GetInstance()); }

bool TimeLimiterSlotMachine::Update(UserDataKv& kv) {
  // Without a stored count the machine was never used, so the 600 seconds set at construction do
  // not block the first use.
  if (kv.GetVal(kUseCount).empty()) return true;
  Tick();
  SaveIfChanged();
  return GetLeftSeconds() <= 0;
}

void TimeLimiterSlotMachine::Reset() {
  Reset(*Singleton<UserDataKv>::GetInstance(), PlayerSupport::General().SlotMachineTimeRecoverySeconds);
}

void TimeLimiterSlotMachine::Start(UserDataKv& kv, int coolDownSeconds) {
  SetTime(std::max(GetTime(), GameClock::Now()));
  SetLeftSeconds(coolDownSeconds);
  // Added in 64 bits, so a count already at the int maximum is clamped back instead of
  // overflowing.
  const int64_t uses = static_cast<int64_t>(SaveTextHelper::ToInt(kv.GetVal(kUseCount).c_str())) + 1;
  kv.Insert(kUseCount, std::to_string(SaveTextHelper::ClampToInt(uses)));
}

void TimeLimiterSlotMachine::Reset(UserDataKv& kv, int coolDownSeconds) {
  Start(kv, coolDownSeconds);
  kv.Save();
  // Saved now, so a crash right after a roll cannot skip the cool-down.
  Save();
}
