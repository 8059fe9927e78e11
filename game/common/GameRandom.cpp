#include "common/GameRandom.h"

#include <atomic>

namespace {
constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
// The C library starts an unseeded generator from a zero state (its first
// draw is 0); 0x1234ABCD330E is only what a seed's low bits are joined with.
constexpr uint64_t kUnseeded = 0;
std::atomic<uint64_t> g_state{kUnseeded};
}  // namespace

long GameRandom::Next() {
  uint64_t x = g_state.load(std::memory_order_relaxed);
  uint64_t next;
  do {
    next = (0x5DEECE66DULL * x + 0xB) & kMask;
  } while (!g_state.compare_exchange_weak(x, next, std::memory_order_relaxed));
  return static_cast<long>(next >> 17);
}

long GameRandom::NextBelow(long range) {
  if (range <= 0) return 0;
  return Next() % range;
}

void GameRandom::Seed(long seed) {
  g_state.store(((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16 | 0x330E) & kMask);
}

void GameRandom::Reset() { g_state.store(kUnseeded); }

uint64_t GameRandom::State() { return g_state.load(); }

void GameRandom::SetState(uint64_t state) { g_state.store(state & kMask); }
