#pragma once
// What the win settlement does, decided before any of it is shown. The
// settlement runs in stretches, each ending in a fall: one skill bomb (its
// rings), then the other skill pieces, then one batch of up to five step
// shots. Each stretch is decided whole from the board at rest, as plain
// data; the level state takes its rewards and steps at once, and the
// presenter only animates it. Pieces are named by their index in the
// board they were decided on; the settlement keeps the index -> entity
// table for the presenter.
#include <functional>
#include <unordered_set>
#include <string>
#include <vector>

#include "engine/Types.h"

// The pieces on the board that the settlement may still settle.
struct SettlementBoard {
  struct Piece {
    std::string id;
    bool skill = false;  // "Skill" = "True": thrown by a role's skill
    bool bomb = false;   // "IsBomb" = "True"
    engine::Vec2 cell{-1.f, -1.f};
  };
  std::vector<Piece> pieces;  // in the board's order, row by row

  // The piece in `cell`, or -1.
  int At(const engine::Vec2& cell) const;
};

struct SettlementPlan {
  enum class Kind { Nothing, Bomb, SkillPieces, Shots };
  // An ordinary piece becomes one growth material, a skill piece a diamond.
  enum class Reward { GrowthMaterial1, Diamond };
  struct Settled {
    int piece = -1;
    Reward reward = Reward::GrowthMaterial1;
    bool operator==(const Settled&) const = default;
  };
  struct Ring {
    std::vector<engine::Vec2> cells;  // the explosion shown
    std::vector<Settled> settled;     // what it settles, in cell order
  };

  Kind kind = Kind::Nothing;
  // Bomb: the rings, 0.2 s apart; then the bomb itself when no ring took it.
  int bomb = -1;
  std::vector<Ring> rings;
  std::vector<Settled> afterRings;
  // SkillPieces: one every 0.4 s. Shots: one shot each, 0.4 s apart.
  std::vector<Settled> pieces;

  // What the stretch hands out and the steps it takes.
  int growthMaterial1 = 0;
  int diamonds = 0;
  int stepsSpent = 0;

  void Add(const Settled& s);
  // Every piece the stretch settles, each once.
  std::vector<int> SettledPieces() const;

  static constexpr int kBatch = 5;
  static Reward RewardOf(const SettlementBoard::Piece& piece);

  // The last skill bomb on the board, or -1.
  static int PickBomb(const SettlementBoard& board);
  // Bomb `bomb` exploding ring by ring (`rings` by distance, the bomb's
  // cell first); a piece is settled by the first ring that reaches it.
  static SettlementPlan DecideBomb(const SettlementBoard& board, int bomb,
                                   const std::vector<std::vector<engine::Vec2>>& rings);
  // Every skill piece that is not a bomb.
  static SettlementPlan DecideSkillPieces(const SettlementBoard& board);
  // One batch of shots at ordinary pieces (`ordinary` ids) in the order
  // `shuffle` leaves them, at most kBatch and at most `stepsLeft`. Kind
  // Nothing when there is no step or no piece to shoot: the settlement is
  // over. `shuffle` is called only when there are steps left.
  static SettlementPlan DecideShots(const SettlementBoard& board, int stepsLeft, const std::unordered_set<std::string>& ordinary,
                                    const std::function<void(std::vector<int>&)>& shuffle);
};
