/*
 * Holds the fixed list of coloured piece ids and turns a level's weights into one of them; the
 * lookups and the weighted pick share that one array, so an index means the same colour
 * throughout.
 */
#include "data/PieceRules.h"

#include "common/GameRandom.h"

namespace {
const std::string kColoured[PieceRules::kColourCount] = {"EliminationRed", "EliminationGreen", "EliminationBlue",
                                                        "EliminationYellow", "EliminationPurple"};
}  // namespace

// The index is not checked: it must lie in 0 to 4.
const std::string& PieceRules::ColouredPieceId(int index) { return kColoured[index]; }

int PieceRules::ColourIndexOf(const std::string& id) {
  for (int i = 0; i < kColourCount; ++i)
    if (id == kColoured[i]) return i;
  return -1;
}

bool PieceRules::IsColouredPieceId(const std::string& id) { return ColourIndexOf(id) >= 0; }

const std::string& PieceRules::PickColouredPieceId(const std::vector<int>& weights) {
  long sum = 0;
  const size_t n = weights.size() < static_cast<size_t>(kColourCount) ? weights.size() : static_cast<size_t>(kColourCount);
  for (size_t i = 0; i < n; ++i) sum += weights[i] > 0 ? weights[i] : 0;
  if (sum > 0) {
    const long draw = GameRandom::NextBelow(sum);
    long running = 0;
    for (size_t i = 0; i < n; ++i) {
      running += weights[i] > 0 ? weights[i] : 0;
      // With weights 2, 0, 3, draws 0 and 1 give red and 2 to 4 give blue.
      if (running > draw) return kColoured[i];
    }
  }
  return kColoured[GameRandom::NextBelow(kColourCount)];
}
