/*
 * Keeps one start reading in processor seconds and reports the difference in milliseconds: 0.25 s
 * reads as "250.000". Start() resets it.
 */
#include "player/ElapsedTime.h"

#include <cstdio>

#include "common/GameClock.h"

ElapsedTime::ElapsedTime() { Start(); }

void ElapsedTime::Start() { start_ = GameClock::ProcessorSeconds(); }

float ElapsedTime::GetElapsed() const { return static_cast<float>((GameClock::ProcessorSeconds() - start_) * 1000.0); }

std::string ElapsedTime::GetElapsedString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(GetElapsed()));
  return buf;
}
