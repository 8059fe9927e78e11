#pragma once
// The names the board's rules agree on, in one place: the keys of an
// entity's additional data that the rules read ("IsBomb", "Skill") and
// their switch value ("True"), the ids of the pieces rules single out, and
// the weighted pick of a coloured piece. The configurator, the entity
// cache, the refill, the skills and the settlement all use these, so a
// renamed key or a changed pick cannot drift apart between them.
#include <string>
#include <vector>

class PieceRules {
 public:
  // Additional-data keys (ComAdditionalData::texts). A piece's or a role's
  // colour ("Red", ...), from its table row: a role collects the pieces of
  // its colour.
  static constexpr const char* kColor = "Color";
  static constexpr const char* kIsBomb = "IsBomb";
  // Set on a piece a role's skill released (and cleared when it is reused).
  static constexpr const char* kSkill = "Skill";
  // The value that switches a key on; anything else is off.
  static constexpr const char* kTrue = "True";
  static bool IsTrue(const std::string& value) { return value == kTrue; }

  // Entity ids.
  // A piece that slides sideways past blocked cells as it falls.
  static constexpr const char* kFalling = "Falling";
  static constexpr const char* kDiamond = "Diamond";
  static constexpr const char* kGoldBox = "GoldBox";

  // The coloured pieces, in the order of a level's weights
  // ("EliminationAppearingProbabilities": red, green, blue, yellow, purple).
  static constexpr int kColourCount = 5;
  static const std::string& ColouredPieceId(int index);
  static bool IsColouredPieceId(const std::string& id);
  // The colour's place in that order, -1 for any other id.
  static int ColourIndexOf(const std::string& id);

  // One coloured piece id, drawn by the weights: one number from the rules'
  // generator (GameRandom) modulo the weights' sum, and the first colour
  // whose running sum exceeds it. Only the first five weights count,
  // negative ones as zero; with nothing to weigh by (no weights, all zero),
  // one number modulo five picks a colour uniformly. Either way exactly
  // one number is drawn.
  static const std::string& PickColouredPieceId(const std::vector<int>& weights);
};
