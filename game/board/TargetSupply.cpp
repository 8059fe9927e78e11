#include "board/TargetSupply.h"

#include <numeric>

namespace {

const char* kTransformerColours[][2] = {
    {"TransformRed", "EliminationRed"},       {"TransformGreen", "EliminationGreen"},
    {"TransformBlue", "EliminationBlue"},     {"TransformYellow", "EliminationYellow"},
    {"TransformPurple", "EliminationPurple"},
};

int Count(const std::map<std::string, int>& m, const std::string& id) {
  auto it = m.find(id);
  return it == m.end() ? 0 : it->second;
}

// Whether a rule of the level keeps bringing pieces of `id` in.
bool EndlessSource(const LevelSupply& s, const std::string& id) {
  const std::vector<std::string>& colours = TargetSupply::Colours();
  if (s.emissionCells > 0) {
    for (size_t i = 0; i < colours.size(); ++i) {
      if (colours[i] != id) continue;
      // Without usable weights the refill picks any of the five.
      const int sum = std::accumulate(s.refillWeights.begin(), s.refillWeights.end(), 0);
      if (sum <= 0 || (i < s.refillWeights.size() && s.refillWeights[i] > 0)) return true;
    }
    if (id == "Diamond" && s.diamondTarget) return true;
  }
  if (s.eruptedIds.count(id) != 0) return true;
  if (id == "GoldBox" ? s.enemyThrowsCarrying.count(id) != 0 : s.enemyThrows.count(id) != 0) return true;
  if (s.roleThrows.count(id) != 0) return true;
  // Each spread makes another expansionist.
  if (id == "Expansionist" && Count(s.onBoard, id) > 0) return true;
  // A transformer turns the pieces in its reach into its colour each time
  // it is connected; counted as endless rather than by its reach.
  for (const auto& [transformer, colour] : kTransformerColours)
    if (id == colour && Count(s.onBoard, transformer) > 0) return true;
  return false;
}

}  // namespace

const std::vector<std::string>& TargetSupply::Colours() {
  static const std::vector<std::string> kColours{"EliminationRed", "EliminationGreen", "EliminationBlue",
                                                 "EliminationYellow", "EliminationPurple"};
  return kColours;
}

long TargetSupply::Max(const LevelSupply& s, const std::string& target) {
  if (target == "Enemy") return s.enemies;
  if (EndlessSource(s, target)) return kUnbounded;
  // A gold box counts only when it carries something.
  long n = target == "GoldBox" ? Count(s.carrying, target) : Count(s.onBoard, target);
  for (const std::set<std::string>& colours : s.drawnCells) n += colours.count(target) != 0 ? 1 : 0;
  return n;
}

std::string TargetSupply::Problem(const LevelSupply& s, const std::string& target, int count) {
  if (count <= 0) return {};
  const long max = Max(s, target);
  if (max == kUnbounded || count <= max) return {};
  const std::string asks = "target \"" + target + "\" asks for " + std::to_string(count);
  if (target == "Enemy")
    return asks + (max == 0 ? ", but the stage holds no enemy" : ", but the stage holds only " + std::to_string(max) + " enemies");
  if (max == 0) {
    if (target == "GoldBox" && Count(s.onBoard, target) > 0)
      return asks + ", but none of the board's gold boxes carries anything, and only those count";
    return asks + ", but the board holds no " + target + " and nothing in the level brings one";
  }
  return asks + ", but at most " + std::to_string(max) + " can ever appear (pieces on the board" +
         (target == "GoldBox" ? " that carry something" : "") + "; nothing in the level brings more)";
}
