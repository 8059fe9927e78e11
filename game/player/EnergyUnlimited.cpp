/*
 * Builds the free-energy period on CountdownTimer: the queries call Tick() first, so they answer
 * for the present moment, while Grant() sets seconds and time together before saving.
 */
#include "player/EnergyUnlimited.h"

#include <cstdio>

#include "common/GameClock.h"
#include "player/DataAccess.h"

EnergyUnlimited::EnergyUnlimited() : EnergyUnlimited(FileName()) {}

// The base starts with nothing left, which stands unless Load() brings something else.
EnergyUnlimited::EnergyUnlimited(std::string path) : CountdownTimer(std::move(path), 0, GameClock::Now()) { Load(); }

std::string EnergyUnlimited::FormatLeft(int left) {
  if (left <= 0) return "";
  // 3725 seconds give 1, 2 and 5, so "01:02:05"; 125 give "02:05".
  const int hours = left / 3600, minutes = (left / 60) % 60, seconds = left % 60;
  char buf[48];
  if (hours != 0)
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}

std::string EnergyUnlimited::GetLeftSecondsString() {
  Tick();
  if (GetLeftSeconds() <= 0) return "";
  SaveIfChanged();
  return FormatLeft(GetLeftSeconds());
}

bool EnergyUnlimited::IsActive() {
  Tick();
  return GetLeftSeconds() > 0;
}

void EnergyUnlimited::Grant(int seconds) {
  SetLeftSeconds(seconds);
  SetTime(GameClock::Now());
  Save();
}
