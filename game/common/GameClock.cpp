/*
 * Answers time queries from the system or from fixed values, with a separate switch each for wall
 * time, processor time and zone.
 */
#include "common/GameClock.h"

#include <atomic>

namespace {
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_now{0};
std::atomic<bool> g_fixedCpu{false};
std::atomic<double> g_cpu{0.0};
std::atomic<bool> g_fixedZone{false};
std::atomic<int64_t> g_offset{0};
}  // namespace

int64_t GameClock::Now() {
  if (g_fixed.load()) return g_now.load();
  return static_cast<int64_t>(std::time(nullptr));
}

std::tm GameClock::UtcTime(int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

std::tm GameClock::LocalTime(int64_t epochSeconds) {
  // The shifted time is broken down as UTC: epoch 0 with an offset of 28800 reads 08:00.
  if (g_fixedZone.load()) return UtcTime(epochSeconds + g_offset.load());
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

double GameClock::ProcessorSeconds() {
  if (g_fixedCpu.load()) return g_cpu.load();
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void GameClock::SetNow(int64_t epochSeconds) {
  // The value is stored before the flag, so a reader that sees the flag set does not get an older
  // time.
  g_now.store(epochSeconds);
  g_fixed.store(true);
}

void GameClock::Advance(int64_t seconds) {
  // A running clock is first frozen at the present, then moved; later calls add to that frozen
  // time.
  if (!g_fixed.load()) SetNow(static_cast<int64_t>(std::time(nullptr)));
  g_now.fetch_add(seconds);
}

void GameClock::SetProcessorSeconds(double seconds) {
  g_cpu.store(seconds);
  g_fixedCpu.store(true);
}

void GameClock::SetLocalOffset(int64_t seconds) {
  g_offset.store(seconds);
  g_fixedZone.store(true);
}

void GameClock::UseSystem() {
  g_fixed.store(false);
  g_fixedCpu.store(false);
  g_fixedZone.store(false);
}
