#pragma once
// A period of unlimited energy granted by the daily reward: while it lasts,
// starting a level costs nothing. File "time_limiter_unlimited_energy.txt".
#include <string>

#include "common/Singleton.h"
#include "player/CountdownTimer.h"

class EnergyUnlimited : public CountdownTimer {
 public:
  // None left, from now; then the file.
  EnergyUnlimited();
  explicit EnergyUnlimited(std::string path);

  // The time left as "hh:mm:ss" (or "mm:ss" under an hour), "" when none.
  std::string GetLeftSecondsString();
  // Up to date: unlimited energy is in force.
  bool IsActive();
  // A new grant replaces what was left, and is saved at once.
  void Grant(int seconds);

  static std::string FormatLeft(int leftSeconds);
  static const char* FileName() { return "time_limiter_unlimited_energy.txt"; }
};
