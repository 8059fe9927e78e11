// The settlement's decisions as plain data: which pieces a bomb's rings,
// the skill pieces and a batch of shots settle, and what each hands out,
// on boards built by hand (no scene, no entity, no level state).
#include <gtest/gtest.h>

#include <numeric>

#include "outcome/SettlementPlan.h"

namespace {

using Plan = SettlementPlan;
using R = SettlementPlan::Reward;
using V = engine::Vec2;

// Test tables name a piece by its index in the board's pieces, so the order in which pieces are
// added matters.
SettlementBoard::Piece P(const std::string& id, float x, float y, bool skill = false, bool bomb = false) {
  SettlementBoard::Piece p;
  p.id = id;
  p.cell = V(x, y);
  p.skill = skill;
  p.bomb = bomb;
  return p;
}

// The ids DecideShots may shoot. "Rock" is left out on purpose, so that a board can hold a piece
// that is present but not a target.
const std::unordered_set<std::string> kOrdinary = {"EliminationRed", "EliminationBlue"};

// A 3 x 3 corner: a skill bomb in the middle, two ordinary pieces and a
// skill piece beside it, a rock out of reach.
SettlementBoard Corner() {
  SettlementBoard b;
  // Indices used below: 0 red, 1 skill piece, 2 bomb, 3 blue, 4 rock. The bomb carries both flags,
  // skill and bomb, so code that looks at skill alone would take it for a plain skill piece.
  b.pieces = {P("EliminationRed", 0, 0), P("SkillPiece", 1, 0, true), P("SkillBomb", 1, 1, true, true),
              P("EliminationBlue", 2, 1), P("Rock", 5, 5)};
  return b;
}

TEST(SettlementPlanDecisions, ABombSettlesWhatItsRingsReachOnce) {
  const SettlementBoard board = Corner();
  ASSERT_EQ(Plan::PickBomb(board), 2);
  struct Case {
    const char* name;
    std::vector<std::vector<V>> rings;
    // Pairs of piece index and reward, in the order in which the ring's cells name them.
    std::vector<std::vector<Plan::Settled>> settled;  // per ring
    std::vector<Plan::Settled> after;
    int material, diamonds;
  };
  // First row traced: ring 0 covers (1,1) and settles the bomb for a diamond. Ring 1 finds red at
  // (0,0), the skill piece at (1,0) and blue at (2,1), while (2,2) is empty and yields nothing.
  // That makes 2 materials and 2 diamonds. The rock at (5,5) is in no ring and appears in no row.
  const Case cases[] = {
      {"the bomb, then its neighbours",
       {{{1, 1}}, {{0, 0}, {1, 0}, {2, 1}, {2, 2}}},
       {{{2, R::Diamond}}, {{0, R::GrowthMaterial1}, {1, R::Diamond}, {3, R::GrowthMaterial1}}},
       {},
       2,
       2},
      {"a cell in two rings counts once",
       {{{1, 1}}, {{0, 0}}, {{0, 0}, {1, 1}}},
       {{{2, R::Diamond}}, {{0, R::GrowthMaterial1}}, {}},
       {},
       1,
       1},
      {"a bomb out of its own reach is settled after its rings",
       {{{2, 1}}},
       {{{3, R::GrowthMaterial1}}},
       {{2, R::Diamond}},
       1,
       1},
      {"no rings at all", {}, {}, {{2, R::Diamond}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = Plan::DecideBomb(board, 2, c.rings);
    EXPECT_EQ(plan.kind, Plan::Kind::Bomb);
    // Stops here on a wrong size, because the loop below indexes the case's rings and settled
    // lists by the plan's count.
    ASSERT_EQ(plan.rings.size(), c.rings.size());
    for (size_t i = 0; i < plan.rings.size(); ++i) {
      // The cells are kept as given even when they settle nothing: in the second row the last ring
      // still lists (0,0) and (1,1) though its settled list is empty.
      EXPECT_EQ(plan.rings[i].cells, c.rings[i]);
      EXPECT_EQ(plan.rings[i].settled, c.settled[i]) << "ring " << i;
    }
    EXPECT_EQ(plan.afterRings, c.after);
    EXPECT_EQ(plan.growthMaterial1, c.material);
    EXPECT_EQ(plan.diamonds, c.diamonds);
    EXPECT_EQ(plan.stepsSpent, 0);
  }
}

TEST(SettlementPlanDecisions, SkillPiecesBecomeDiamondsButBombsWait) {
  SettlementBoard board = Corner();
  // This piece gets index 5. The bomb at index 2 must stay out of the result although its skill
  // flag is set.
  board.pieces.push_back(P("SkillPiece", 4, 4, true));
  const Plan plan = Plan::DecideSkillPieces(board);
  EXPECT_EQ(plan.kind, Plan::Kind::SkillPieces);
  EXPECT_EQ(plan.pieces, (std::vector<Plan::Settled>{{1, R::Diamond}, {5, R::Diamond}}));
  EXPECT_EQ(plan.diamonds, 2);
  EXPECT_EQ(plan.growthMaterial1, 0);
  EXPECT_EQ(Plan::PickBomb(SettlementBoard{}), -1);
}

TEST(SettlementPlanDecisions, ABatchShootsAtMostFiveOrdinaryPiecesInShuffledOrder) {
  SettlementBoard board;
  // Indices 0 to 7 are ordinary, blue on even and red on odd ones; the rock follows at 8.
  for (int i = 0; i < 8; ++i) board.pieces.push_back(P(i % 2 ? "EliminationRed" : "EliminationBlue", i, 0));
  board.pieces.push_back(P("Rock", 0, 1));
  auto reverse = [](std::vector<int>& v) { std::reverse(v.begin(), v.end()); };
  struct Case {
    const char* name;
    int steps;
    size_t ordinary;  // how many ordinary pieces the board keeps
    Plan::Kind kind;
    int shots;
  };
  const Case cases[] = {
      {"twelve steps: a full batch", 12, 8, Plan::Kind::Shots, 5},
      {"two steps: two shots", 2, 8, Plan::Kind::Shots, 2},
      {"three pieces for five steps", 5, 3, Plan::Kind::Shots, 3},
      {"no step left: over", 0, 8, Plan::Kind::Nothing, 0},
      {"steps but nothing to shoot: over", 4, 0, Plan::Kind::Nothing, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettlementBoard b = board;
    // Cuts indices ordinary to 7, so the rock slides down to index ordinary. With 3 kept, pieces 0
    // to 2 stay and the rock is at 3; with 8 the range is empty and nothing is cut.
    b.pieces.erase(b.pieces.begin() + static_cast<long>(c.ordinary), b.pieces.begin() + 8);
    int shuffles = 0;
    const Plan plan = Plan::DecideShots(b, c.steps, kOrdinary, [&](std::vector<int>& v) {
      ++shuffles;
      reverse(v);
    });
    EXPECT_EQ(plan.kind, c.kind);
    EXPECT_EQ(static_cast<int>(plan.pieces.size()), c.shots);
    EXPECT_EQ(plan.stepsSpent, c.shots);
    EXPECT_EQ(plan.growthMaterial1, c.shots);
    // With 4 steps and no ordinary piece the shuffle is still called once, though the plan is
    // Nothing. Changing when it runs would shift the random sequence for whatever draws next.
    EXPECT_EQ(shuffles, c.steps > 0 ? 1 : 0) << "the shuffle draws only when there are steps to pay";
    // The shuffled order is the shooting order; the rock is never a target.
    for (size_t i = 0; i < plan.pieces.size(); ++i) EXPECT_EQ(plan.pieces[i].piece, static_cast<int>(c.ordinary - 1 - i));
  }
}

}  // namespace
