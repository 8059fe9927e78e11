#pragma once
// The slot machine's cool-down between uses. File
// "time_limiter_slot_machine.txt"; the use count is in the string store.
#include <string>

#include "common/Singleton.h"
#include "player/CountdownTimer.h"

class UserDataKv;

class TimeLimiterSlotMachine : public CountdownTimer {
 public:
  // 600 seconds from now; then the file.
  TimeLimiterSlotMachine();
  explicit TimeLimiterSlotMachine(std::string path);

  // The machine may be used now: never used yet, or its cool-down is over.
  bool Update();
  bool Update(UserDataKv& kv);
  // A use: a new cool-down of the General "SlotMachineTimeRecoverySeconds"
  // and one more use counted.
  void Reset();
  void Reset(UserDataKv& kv, int coolDownSeconds);
  // The same without writing anything (the caller saves the store and the
  // timer together with what the use gives). The cool-down starts at the
  // latest moment the timer has seen, so a clock set back cannot start it
  // early.
  void Start(UserDataKv& kv, int coolDownSeconds);

  static const char* FileName() { return "time_limiter_slot_machine.txt"; }
};
