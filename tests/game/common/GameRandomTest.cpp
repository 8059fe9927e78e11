#include "common/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameRandom, UnseededSequenceMatchesLrand48) {
  GameRandom::Reset();
  const long expected[] = {0, 2116118, 89401895, 379337186, 782977366};
  for (long e : expected) EXPECT_EQ(GameRandom::Next(), e);
}

TEST(GameRandom, SeedMatchesSrand48AndResetRestarts) {
  GameRandom::Seed(1);
  // srand48(1); lrand48() gives these on glibc.
  EXPECT_EQ(GameRandom::Next(), 89400484);
  EXPECT_EQ(GameRandom::Next(), 976015093);
  GameRandom::Reset();
  EXPECT_EQ(GameRandom::Next(), 0);
}

TEST(GameRandom, ShuffleIsAPermutationAndRepeatable) {
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  GameRandom::Reset();
  GameRandom::Shuffle(a.begin(), a.end());
  GameRandom::Reset();
  GameRandom::Shuffle(b.begin(), b.end());
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(GameRandom::NextBelow(0), 0);
}

// Presentation draws have a state of their own: however many of them a run
// makes (popups drawn or not, more or fewer frames), the rules' sequence
// stays where it was.
TEST(GameRandom, CosmeticDrawsLeaveTheRulesSequenceAlone) {
  GameRandom::Seed(42);
  CosmeticRandom::Seed(42);
  const long first = GameRandom::Next();
  EXPECT_EQ(CosmeticRandom::Next(), first) << "same algorithm, same seed";
  for (int i = 0; i < 1000; ++i) CosmeticRandom::Next();
  const uint64_t rules = GameRandom::State();
  GameRandom::Seed(42);
  GameRandom::Next();
  EXPECT_EQ(GameRandom::State(), rules);
  EXPECT_NE(CosmeticRandom::State(), rules);
  CosmeticRandom::Reset();
  EXPECT_EQ(CosmeticRandom::Next(), 0);
  EXPECT_EQ(CosmeticRandom::NextBelow(-3), 0);
  GameRandom::Reset();
}
