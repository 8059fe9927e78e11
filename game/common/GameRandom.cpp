/*
 * Two generators share one step function but hold separate atomic states, so a draw from one does
 * not move the other.
 */
#include "common/GameRandom.h"

#include <atomic>

namespace {
constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
// The C library starts an unseeded generator from a zero state (its first
// draw is 0); 0x1234ABCD330E is only what a seed's low bits are joined with.
constexpr uint64_t kUnseeded = 0;

std::atomic<uint64_t> g_rules{kUnseeded};
std::atomic<uint64_t> g_cosmetic{kUnseeded};

long Draw(std::atomic<uint64_t>& state) {
  uint64_t x = state.load(std::memory_order_relaxed);
  uint64_t next;
  do {
    // If another thread advanced the state first, the exchange reloads x and the step is redone,
    // so no two draws use the same step. Dropping 17 of the 48 bits leaves 31.
    next = (0x5DEECE66DULL * x + 0xB) & kMask;
  } while (!state.compare_exchange_weak(x, next, std::memory_order_relaxed));
  return static_cast<long>(next >> 17);
}

// The seed's low 32 bits go above a fixed 16-bit tail: seed 1 gives 0x1330E.
uint64_t Seeded(long seed) { return ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16 | 0x330E) & kMask; }
}  // namespace

long GameRandom::Next() { return Draw(g_rules); }

long GameRandom::NextBelow(long range) {
  // Returns without drawing, so the sequence stays put; a range of 1 also yields 0 but uses up a
  // draw.
  if (range <= 0) return 0;
  return Next() % range;
}

void GameRandom::Seed(long seed) { g_rules.store(Seeded(seed)); }

void GameRandom::Reset() { g_rules.store(kUnseeded); }

uint64_t GameRandom::State() { return g_rules.load(); }

void GameRandom::SetState(uint64_t state) { g_rules.store(state & kMask); }

long CosmeticRandom::Next() { return Draw(g_cosmetic); }

long CosmeticRandom::NextBelow(long range) {
  if (range <= 0) return 0;
  return Next() % range;
}

void CosmeticRandom::Seed(long seed) { g_cosmetic.store(Seeded(seed)); }

void CosmeticRandom::Reset() { g_cosmetic.store(kUnseeded); }

uint64_t CosmeticRandom::State() { return g_cosmetic.load(); }
