#pragma once
// How many pieces of a kind can ever appear in a level: those on the board
// at the start (held ones included) plus what the level's rules bring in -
// refills through emission cells, the diamond refill, eruptions, an
// expansionist's spread, transformers, enemy and role skill throws. A kind
// with a source that keeps bringing it has no upper limit. The content
// check uses it to find targets that can never be met.
#include <map>
#include <set>
#include <string>
#include <vector>

struct LevelSupply {
  std::map<std::string, int> onBoard;   // entity id -> pieces at the start (cells, held, surface, borders)
  std::map<std::string, int> carrying;  // of those, how many carry items (a gold box counts only then)
  // Cells whose piece is drawn from colour weights at the start: the
  // colours each can become (the one drawn is not in onBoard).
  std::vector<std::set<std::string>> drawnCells;
  int emissionCells = 0;
  std::vector<int> refillWeights;               // the level's EliminationAppearingProbabilities
  std::set<std::string> eruptedIds;             // what the board's eruptors throw
  std::set<std::string> enemyThrows;            // what the stage's enemies throw
  std::set<std::string> enemyThrowsCarrying;    // ... with items in them
  std::set<std::string> roleThrows;             // the heroes' skill pieces
  int enemies = 0;
  bool diamondTarget = false;  // the level asks for diamonds (the refill then drops some)
};

class TargetSupply {
 public:
  static constexpr long kUnbounded = -1;
  // The five coloured pieces, in the refill weights' order.
  static const std::vector<std::string>& Colours();
  // The most pieces that can ever count for `target` ("Enemy" counts the
  // stage's enemies), or kUnbounded.
  static long Max(const LevelSupply& supply, const std::string& target);
  // What the content check says about one target: empty when its count can
  // be met, otherwise the problem in words.
  static std::string Problem(const LevelSupply& supply, const std::string& target, int count);
};
