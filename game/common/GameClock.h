#pragma once
// Wall time, calendar time and processor time for the game. Everything that
// asks for the time goes through here, so tests can move the clock.
#include <cstdint>
#include <ctime>

class GameClock {
 public:
  // Seconds since the epoch.
  static int64_t Now();
  static std::tm UtcTime(int64_t epochSeconds);
  static std::tm LocalTime(int64_t epochSeconds);
  // Processor time in seconds (as clock() / CLOCKS_PER_SEC).
  static double ProcessorSeconds();

  // Test control: a fixed clock that only moves when told.
  static void SetNow(int64_t epochSeconds);
  static void Advance(int64_t seconds);
  static void SetProcessorSeconds(double seconds);
  // Local time as UTC plus this offset, instead of the machine's zone.
  static void SetLocalOffset(int64_t seconds);
  // Back to the real clocks and zone.
  static void UseSystem();
};
