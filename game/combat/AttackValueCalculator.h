#pragma once
// How much harm collected pieces do. Worked in single precision, as the
// balance tables were tuned: 6 pieces of a role with attack 10 deal 72, not 71.
#include <vector>

class Entity;

class AttackValueCalculator {
 public:
  // The bonus factor for a connection of n: long connections (more than 5) hit harder.
  static float Factor(int n);
  // truncate(attack * (n * factor)), in float.
  static int GetAttackValue(int attack, int n);
  // With the role's attack value (0 without an attack component).
  static int GetAttackValue(Entity* role, int n);
  // Coloured pieces no role collects hit the enemy for a fixed 55 each,
  // with the same bonus.
  static constexpr int kUncollectedPieceValue = 55;
  static int GetUncollectedValue(int n);
  // Splits value into count shares: count - 1 of value / count, the last
  // one taking the remainder. No count (0 or less) gives one share of all,
  // so nothing is lost.
  static std::vector<int> SplitShares(int value, int count);
};
