/*
 * Pins the plain damage arithmetic for collected pieces, uncollected pieces and the splitting of a
 * value into shares.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/AttackValueCalculator.h"

TEST(AttackValue, GoldenValuesInSinglePrecision) {
  struct Case {
    int attack, n, value;
  };
  // (10, 6) and (15, 6) come out one lower if the product is rounded the
  // other way or the factor applied after the attack.
  const Case cases[] = {{10, 5, 50}, {10, 6, 72}, {15, 6, 108}, {5, 9, 54}, {25, 6, 180},
                        {10, 0, 0},  {0, 12, 0},  {7, 1, 7},    {3, 7, 25}};
  for (const Case& c : cases) {
    EXPECT_EQ(AttackValueCalculator::GetAttackValue(c.attack, c.n), c.value) << c.attack << " x " << c.n;
  }
}

TEST(AttackValue, UncollectedPiecesDealFiftyFiveEachWithTheBonus) {
  struct Case {
    int n, value;
  };
  const Case cases[] = {{0, 0}, {1, 55}, {3, 165}, {5, 275}, {6, 396}, {9, 594}, {12, 792}};
  for (const Case& c : cases) EXPECT_EQ(AttackValueCalculator::GetUncollectedValue(c.n), c.value) << c.n;
}

// Shares are rounded down and the last takes the rest, so 10 in 3 gives 3, 3, 4. A count of zero
// or less gives one share with the whole value.
TEST(AttackValue, SharesKeepEveryPointAndGuardAZeroCount) {
  struct Case {
    int value, count;
    std::vector<int> shares;
  };
  const std::vector<Case> cases = {
      {10, 3, {3, 3, 4}}, {10, 1, {10}}, {2, 3, {0, 0, 2}}, {0, 2, {0, 0}}, {10, 0, {10}}, {7, -1, {7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttackValueCalculator::SplitShares(c.value, c.count), c.shares) << c.value << " / " << c.count;
  }
}
