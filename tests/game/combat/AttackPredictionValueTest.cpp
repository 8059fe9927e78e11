// The attack prediction on board values: no scene, no entity.
#include <gtest/gtest.h>

#include <vector>

#include "../board/BoardValue.h"
#include "combat/AttackIndication.h"

namespace {
// Pieces are numbers into the board here, not pointers. The id is what a role's collects list
// names and the colour is what a target's resists list names, so both are set.
std::vector<int> Reds(BoardValue& v, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) {
    const int p = v.Piece("EliminationRed");
    v.board.Piece(p).color = v.board.ColorOf("Red");
    out.push_back(p);
  }
  return out;
}
}  // namespace

// Six reds at attack 10 give 6 x 10 x 1.2 = 72, and three without a role give 3 x 55 = 165. A null
// target stands for no enemy.
TEST(AttackPredictionOnAValue, DamageByCollectorResistanceAndLength) {
  AttackRoleView red;
  red.collects = {"EliminationRed"};
  red.attack = 10;
  red.color = "Red";
  AttackTargetView plain;
  AttackTargetView resistsRed;
  resistsRed.resists = {"Red"};
  struct Case {
    const char* what;
    int pieces;
    bool withRole;
    const AttackTargetView* target;
    int total;
  };
  const Case cases[] = {
      {"three reds to a red role", 3, true, &plain, 30},
      {"six reds hit harder", 6, true, &plain, 72},
      {"the enemy resists red", 6, true, &resistsRed, 0},
      {"no enemy: no damage", 3, true, nullptr, 0},
      {"no role collects: 55 each", 3, false, &plain, 165},
      {"uncollected and resisted", 3, false, &resistsRed, 0},
  };
  for (const Case& c : cases) {
    // A 1 by 1 board will do, since Predict is given the pieces by number and not by cell.
    BoardValue v(1, 1);
    const std::vector<int> pieces = Reds(v, c.pieces);
    std::vector<AttackRoleView> roles;
    if (c.withRole) roles.push_back(red);
    const PredictedAttack p = AttackIndication::Predict(v.board, pieces, {}, roles, c.target);
    EXPECT_EQ(p.totalAttack, c.total) << c.what;
    if (c.withRole && c.total > 0) {
      ASSERT_EQ(p.roles.size(), 1u) << c.what;
      EXPECT_EQ(p.roles[0].count, c.pieces) << c.what;
      // One entry per connected piece, holding the index of its collector in roles; with a single
      // role that is 0 throughout.
      EXPECT_EQ(p.collectorOf, std::vector<int>(pieces.size(), 0)) << c.what;
    }
  }
}

TEST(AttackPredictionOnAValue, TheExplosionsPiecesCountOnceAndGoToTheLastCollector) {
  AttackRoleView red;
  red.collects = {"EliminationRed"};
  red.attack = 10;
  red.color = "Red";
  AttackTargetView plain;
  BoardValue v(1, 1);
  const std::vector<int> connection = Reds(v, 3);
  // The scope holds two more reds and one connected piece again.
  std::vector<int> scope = Reds(v, 2);
  scope.push_back(connection[0]);
  const PredictedAttack p = AttackIndication::Predict(v.board, connection, scope, {red}, &plain);
  // Three connected and two bombed reds at 10 each; counting the repeated piece again would make
  // 60.
  EXPECT_EQ(p.totalAttack, 30 + 20);
  ASSERT_EQ(p.roles.size(), 1u);
  EXPECT_EQ(p.roles[0].count, 3) << "only connected pieces set the attack level";
}
