#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../board/BoardValue.h"
#include "board/BorderHelper.h"
#include "gameplay/ConnectionRule.h"

// The connection rule on board values: no scene, no singleton.
namespace {
using Step = ConnectionRule::Step;
using V = engine::Vec2;
}  // namespace

TEST(ConnectionRuleTest, StartNeedsAPieceThatMayConnectFirst) {
  BoardValue b(3, 1);
  const int red = b.Place("EliminationRed", 0, 0);
  const int rock = b.Place("Rock", 1, 0, {}, false);
  const int bare = b.board.AddPiece(BoardPiece());  // no connect rule at all
  EXPECT_TRUE(ConnectionRule::CanStart(b.board, red));
  EXPECT_FALSE(ConnectionRule::CanStart(b.board, rock));
  EXPECT_FALSE(ConnectionRule::CanStart(b.board, bare));
  EXPECT_FALSE(ConnectionRule::CanStart(b.board, -1));
}

TEST(ConnectionRuleTest, FollowOverNeighboursBordersAndConnectability) {
  // Red at (4, 4); the candidate stands in `to` with `id` and its own ids.
  struct Case {
    const char* what;
    V to;
    const char* id;
    std::vector<std::pair<V, Direction>> borders;
    bool follows;
  };
  const std::vector<Case> cases = {
      {"right neighbour", {5, 4}, "EliminationRed", {}, true},
      {"upper-left diagonal, open", {3, 3}, "EliminationRed", {}, true},
      {"lower-right diagonal, open", {5, 5}, "EliminationRed", {}, true},
      {"two cells away", {6, 4}, "EliminationRed", {}, false},
      {"knight's jump", {5, 6}, "EliminationRed", {}, false},
      {"other colour", {5, 4}, "EliminationBlue", {}, false},
      {"border on the straight step", {5, 4}, "EliminationRed", {{{4, 4}, Direction::Right}}, false},
      {"border elsewhere does not matter", {5, 4}, "EliminationRed", {{{4, 4}, Direction::Left}}, true},
      // The four ways two edges close the corner of a diagonal step to (3, 3).
      {"corner pair around the start", {3, 3}, "EliminationRed",
       {{{4, 4}, Direction::Left}, {{4, 4}, Direction::Top}}, false},
      {"corner pair around the end", {3, 3}, "EliminationRed",
       {{{4, 3}, Direction::Left}, {{3, 4}, Direction::Top}}, false},
      {"vertical wall through the corner", {3, 3}, "EliminationRed",
       {{{4, 4}, Direction::Left}, {{4, 3}, Direction::Left}}, false},
      {"horizontal wall through the corner", {3, 3}, "EliminationRed",
       {{{4, 4}, Direction::Top}, {{3, 4}, Direction::Top}}, false},
      {"one edge of the corner leaves it open", {3, 3}, "EliminationRed", {{{4, 4}, Direction::Left}}, true},
      {"two edges not meeting at the corner", {3, 3}, "EliminationRed",
       {{{4, 4}, Direction::Left}, {{3, 4}, Direction::Left}}, true},
  };
  for (const Case& c : cases) {
    BoardValue b(9, 9);
    const int red = b.Place("EliminationRed", 4, 4);
    const int next = b.Place(c.id, static_cast<int>(c.to.x), static_cast<int>(c.to.y));
    for (auto& [cell, side] : c.borders) b.Border(cell, side);
    EXPECT_EQ(ConnectionRule::CanFollow(b.board, red, {4, 4}, next, c.to), c.follows) << c.what;
    EXPECT_EQ(ConnectionRule::Classify(b.board, {{4, 4}}, c.to), c.follows ? Step::Connect : Step::Ignore) << c.what;
  }
}

TEST(ConnectionRuleTest, TheEarlierPieceDecides) {
  // The joker accepts red; red does not accept the joker.
  BoardValue b(2, 1);
  const int red = b.Place("EliminationRed", 0, 0);
  const int joker = b.Place("Joker", 1, 0, {"Joker", "EliminationRed"});
  EXPECT_FALSE(ConnectionRule::CanFollow(b.board, red, {0, 0}, joker, {1, 0}));
  EXPECT_TRUE(ConnectionRule::CanFollow(b.board, joker, {1, 0}, red, {0, 0}));
  EXPECT_EQ(ConnectionRule::Classify(b.board, {{0, 0}}, {1, 0}), Step::Ignore);
  EXPECT_EQ(ConnectionRule::Classify(b.board, {{1, 0}}, {0, 0}), Step::Connect);
}

TEST(ConnectionRuleTest, ALockerConnectsThroughWhatItHolds) {
  // A lock holding a red joins reds both ways; an empty lock joins nothing.
  BoardValue b(3, 1);
  const int red = b.Place("EliminationRed", 0, 0);
  const int lock = b.Place("Lock", 1, 0, {"Lock"}, false);
  const int emptyLock = b.Place("Lock", 2, 0, {"Lock"}, false);
  b.board.Piece(lock).held = b.Piece("EliminationRed");
  EXPECT_TRUE(ConnectionRule::CanFollow(b.board, red, {0, 0}, lock, {1, 0}));
  EXPECT_TRUE(ConnectionRule::CanFollow(b.board, lock, {1, 0}, red, {0, 0}));
  EXPECT_FALSE(ConnectionRule::CanFollow(b.board, red, {1, 0}, emptyLock, {2, 0}));
}

TEST(ConnectionRuleTest, RevisitingPiecesOfTheConnection) {
  // A row of five reds, the first four connected.
  BoardValue b(5, 2);
  b.Rows({"RRRRR"});
  const std::vector<V> four = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  struct Case {
    const char* what;
    std::vector<V> connected;
    V enter;
    Step step;
  };
  const std::vector<Case> cases = {
      {"back onto the second-to-last", four, {2, 0}, Step::PopBack},
      {"onto the third-to-last", four, {1, 0}, Step::Ignore},
      {"onto the first", four, {0, 0}, Step::Ignore},
      {"onto the last", four, {3, 0}, Step::Ignore},
      {"on to a new neighbour", four, {4, 0}, Step::Connect},
      {"single piece: its own cell", {{0, 0}}, {0, 0}, Step::Ignore},
      {"empty cell", four, {4, 1}, Step::Ignore},
      {"off the board", four, {-1, 0}, Step::Ignore},
      {"nothing connected", {}, {1, 0}, Step::Ignore},
  };
  for (const Case& c : cases) EXPECT_EQ(ConnectionRule::Classify(b.board, c.connected, c.enter), c.step) << c.what;
}

TEST(ConnectionRuleLength, LowerLimitOnlyAndNeverEmpty) {
  struct Case {
    size_t count;
    int limit;
    bool enough;
  };
  const Case cases[] = {{2, 3, false}, {3, 3, true}, {40, 3, true}, {1, 1, true},
                        {0, 0, false}, {1, 0, true}, {5, -2, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectionRule::IsLongEnough(c.count, c.limit), c.enough) << c.count << " of " << c.limit;
  }
}

// A bomb met in a connection is carried into the last connected cell, so the
// finger's next piece must suit the bomb (the touch layer asks the last
// cell's occupant). Found with a skill bomb that accepts every colour but no
// transformer: bomb, red, red transformer was offered to the bot and refused
// by the finger.
TEST(ConnectionRuleTest, ACarriedBombDecidesWhoFollowsIt) {
  BoardValue b(5, 1);
  const std::vector<std::string> coloured = {"EliminationRed", "TransformRed", "SkillBomb"};
  const int red0 = b.Place("EliminationRed", 0, 0, coloured);
  const int bomb = b.Place("SkillBomb", 1, 0, {"EliminationRed"});
  b.board.Piece(bomb).bomb = true;
  const int red = b.Place("EliminationRed", 2, 0, coloured);
  const int transformer = b.Place("TransformRed", 3, 0, coloured);
  const int red4 = b.Place("EliminationRed", 4, 0, coloured);
  auto at = [](std::initializer_list<int> xs) {
    std::vector<V> cells;
    for (int x : xs) cells.emplace_back(static_cast<float>(x), 0.f);
    return cells;
  };
  struct Case {
    const char* what;
    std::vector<int> pieces;
    std::vector<V> cells;
    bool drawable;
  };
  const std::vector<Case> cases = {
      {"bomb first, then a piece it takes", {bomb, red}, at({1, 2}), true},
      {"the carried bomb refuses the transformer", {bomb, red, transformer}, at({1, 2, 3}), false},
      {"without a bomb the red piece decides", {red, transformer, red4}, at({2, 3, 4}), true},
      {"a bomb met later is carried from there", {red0, bomb, red, transformer}, at({0, 1, 2, 3}), false},
      {"a bomb met later, then a piece it takes", {red0, bomb, red}, at({0, 1, 2}), true},
      {"cells and pieces disagree in number", {red, transformer}, at({2}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ConnectionRule::CanDraw(b.board, c.pieces, c.cells), c.drawable) << c.what;
  // Each plain step passes: only the carry refuses.
  EXPECT_TRUE(ConnectionRule::CanFollow(b.board, red, at({2})[0], transformer, at({3})[0]));
}
