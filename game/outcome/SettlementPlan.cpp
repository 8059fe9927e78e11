/*
 * Works out which pieces a settlement turns into rewards, without changing the board. Each Decide
 * function reads a board snapshot and returns a plan that names pieces by their index in it, so a
 * plan fits only the board it was made from. Every settled piece is also passed to Add, which
 * keeps the reward totals in step with the lists.
 */
#include "outcome/SettlementPlan.h"

#include <algorithm>

// Gives the first piece on the cell, or -1 for a cell without one.
int SettlementBoard::At(const engine::Vec2& cell) const {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].cell == cell) return static_cast<int>(i);
  }
  return -1;
}

SettlementPlan::Reward SettlementPlan::RewardOf(const SettlementBoard::Piece& piece) {
  return piece.skill ? Reward::Diamond : Reward::GrowthMaterial1;
}

void SettlementPlan::Add(const Settled& s) {
  if (s.reward == Reward::Diamond) ++diamonds;
  else ++growthMaterial1;
}

// Flattens the plan in a fixed order: ring by ring, then the bomb left over, then the single
// pieces.
std::vector<int> SettlementPlan::SettledPieces() const {
  std::vector<int> out;
  for (const Ring& ring : rings) {
    for (const Settled& s : ring.settled) out.push_back(s.piece);
  }
  for (const Settled& s : afterRings) out.push_back(s.piece);
  for (const Settled& s : pieces) out.push_back(s.piece);
  return out;
}

// Searches from the back, so bombs at indexes 1 and 3 give 3. The condition tests i before
// lowering it, which lets the unsigned index reach 0 and stop.
int SettlementPlan::PickBomb(const SettlementBoard& board) {
  for (size_t i = board.pieces.size(); i-- > 0;) {
    if (board.pieces[i].skill && board.pieces[i].bomb) return static_cast<int>(i);
  }
  return -1;
}

SettlementPlan SettlementPlan::DecideBomb(const SettlementBoard& board, int bomb,
                                          const std::vector<std::vector<engine::Vec2>>& rings) {
  SettlementPlan plan;
  if (bomb < 0 || static_cast<size_t>(bomb) >= board.pieces.size()) return plan;
  plan.kind = Kind::Bomb;
  plan.bomb = bomb;
  // Rings may overlap: a piece is paid once, in the first ring that reaches it. Cells without a
  // piece arrive as -1 and are dropped.
  std::vector<bool> taken(board.pieces.size(), false);
  auto take = [&](int piece, std::vector<Settled>& into) {
    if (piece < 0 || taken[static_cast<size_t>(piece)]) return;
    taken[static_cast<size_t>(piece)] = true;
    Settled s{piece, RewardOf(board.pieces[static_cast<size_t>(piece)])};
    into.push_back(s);
    plan.Add(s);
  };
  for (const auto& cells : rings) {
    Ring ring;
    ring.cells = cells;
    for (const engine::Vec2& c : cells) take(board.At(c), ring.settled);
    // Kept even when it settled nothing, so the plan still lists that ring's cells.
    plan.rings.push_back(std::move(ring));
  }
  // Should the bomb's own cell be out of its reach, it is settled after
  // its rings anyway.
  take(bomb, plan.afterRings);
  return plan;
}

SettlementPlan SettlementPlan::DecideSkillPieces(const SettlementBoard& board) {
  SettlementPlan plan;
  // Set before the search, so this kind can come with an empty list.
  plan.kind = Kind::SkillPieces;
  for (size_t i = 0; i < board.pieces.size(); ++i) {
    const auto& p = board.pieces[i];
    if (!p.skill || p.bomb) continue;
    Settled s{static_cast<int>(i), RewardOf(p)};
    plan.pieces.push_back(s);
    plan.Add(s);
  }
  return plan;
}

SettlementPlan SettlementPlan::DecideShots(const SettlementBoard& board, int stepsLeft,
                                           const std::unordered_set<std::string>& ordinary,
                                           const std::function<void(std::vector<int>&)>& shuffle) {
  SettlementPlan plan;
  if (stepsLeft < 1) return plan;
  std::vector<int> targets;
  for (size_t i = 0; i < board.pieces.size(); ++i) {
    if (ordinary.count(board.pieces[i].id) != 0) targets.push_back(static_cast<int>(i));
  }
  // Without a shuffle the targets stay in board order and the first n are shot.
  if (shuffle) shuffle(targets);
  // The scarcest of targets, batch size and steps decides. With 2 targets, 7 steps and a batch of
  // at least 2, n is 2 and two steps are spent.
  const int n = std::min({static_cast<int>(targets.size()), kBatch, stepsLeft});
  // Steps left but nothing to shoot: the rest of the steps stays unpaid
  // rather than the settlement never ending.
  if (n <= 0) return plan;
  plan.kind = Kind::Shots;
  plan.stepsSpent = n;
  for (int i = 0; i < n; ++i) {
    const int piece = targets[static_cast<size_t>(i)];
    Settled s{piece, RewardOf(board.pieces[static_cast<size_t>(piece)])};
    plan.pieces.push_back(s);
    plan.Add(s);
  }
  return plan;
}
