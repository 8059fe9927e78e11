#pragma once
// The game's random generators: the 48-bit linear congruential generator of
// lrand48, written here so every platform draws the same sequence.
//
// GameRandom decides what the rules decide: the dealt board, refills,
// shuffles, targets, rewards. CosmeticRandom serves draws that only change
// what is shown (damage popups' scatter, flight offsets, the stage shake,
// idle fidgets, tips). Keeping them apart means a run plays the same board
// and battle whatever the frame length and whether anything is drawn: a
// popup that does or does not appear cannot shift the rules' sequence.
//
// Both start unseeded; the game's entry seeds them once per launch (from the
// clock or a given seed), and the runner and the tests seed or reset them.
#include <cstdint>
#include <algorithm>
#include <utility>

class GameRandom {
 public:
  // Next non-negative 31-bit number (lrand48).
  static long Next();
  // Next number reduced to [0, range); 0 when range <= 0.
  static long NextBelow(long range);
  // srand48 semantics.
  static void Seed(long seed);
  // Back to the unseeded state.
  static void Reset();
  static uint64_t State();
  static void SetState(uint64_t state);

  // The classic random shuffle: element i swaps with one of [0, i].
  template <class It>
  static void Shuffle(It first, It last) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
      long n = static_cast<long>(i - first) + 1;
      It j = first + NextBelow(n);
      if (i != j) std::iter_swap(i, j);
    }
  }
};

// The same generator with a state of its own, for presentation only.
class CosmeticRandom {
 public:
  static long Next();
  static long NextBelow(long range);
  static void Seed(long seed);
  static void Reset();
  static uint64_t State();
};
