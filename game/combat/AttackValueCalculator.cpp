#include "combat/AttackValueCalculator.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "entity/ComAttack.h"
#include "entity/Entity.h"

// The balance tables were tuned on single-precision results: a build that
// evaluates floats wider (x87) would round some values differently.
static_assert(FLT_EVAL_METHOD == 0, "damage math must be evaluated in single precision");

namespace {
// float -> int truncation without the undefined conversion of huge values.
int Truncate(float v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

float AttackValueCalculator::Factor(int n) { return n > 5 ? 1.2f : 1.0f; }

int AttackValueCalculator::GetAttackValue(int attack, int n) {
  float count = static_cast<float>(n) * Factor(n);
  float value = static_cast<float>(attack) * count;
  return Truncate(value);
}

int AttackValueCalculator::GetAttackValue(Entity* role, int n) {
  if (role == nullptr) return 0;
  auto* attack = role->FindComponent<ComAttack>();
  return attack != nullptr ? GetAttackValue(attack->GetAttackValue(), n) : 0;
}

int AttackValueCalculator::GetUncollectedValue(int n) {
  float value = static_cast<float>(n) * Factor(n);
  value = value * static_cast<float>(kUncollectedPieceValue);
  return Truncate(value);
}

std::vector<int> AttackValueCalculator::SplitShares(int value, int count) {
  if (count <= 0) return {value};
  std::vector<int> shares(static_cast<size_t>(count), value / count);
  shares.back() += value % count;
  return shares;
}
