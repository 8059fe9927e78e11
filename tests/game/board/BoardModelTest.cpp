// The board value on its own: ids and accept sets, the connect relation
// through lockers, border slots, copies that do not share state, and the
// explosion grid it hands the scope function.
#include <gtest/gtest.h>

#include <vector>

#include "BoardValue.h"
#include "board/BoardModel.h"
#include "board/ExplosionScope.h"

TEST(BoardModel, IdsAndAcceptSetsAreSharedByValue) {
  BoardModel b;
  b.Reset(2, 2);
  const int red = b.IdOf("EliminationRed");
  EXPECT_EQ(b.IdOf("EliminationRed"), red);
  EXPECT_EQ(b.FindId("Nothing"), -1);
  const int blue = b.IdOf("EliminationBlue");
  // Equal sets, whatever their order, are one set.
  EXPECT_EQ(b.AddAcceptSet({red, blue}), b.AddAcceptSet({blue, red}));
  const int onlyRed = b.AddAcceptSet({red});
  EXPECT_TRUE(b.Accepts(onlyRed, red));
  EXPECT_FALSE(b.Accepts(onlyRed, blue));
  EXPECT_FALSE(b.Accepts(-1, red));
  // An id added after the set was made is not in it.
  EXPECT_FALSE(b.Accepts(onlyRed, b.IdOf("Late")));
}

TEST(BoardModel, ConnectsThroughWhatEitherLockerHolds) {
  struct Case {
    const char* what;
    bool aHoldsRed, bHoldsRed;
    const char* aId;
    const char* bId;
    bool connects;
  };
  const Case cases[] = {
      {"red to red", false, false, "EliminationRed", "EliminationRed", true},
      {"red to a lock", false, false, "EliminationRed", "Lock", false},
      {"red to a lock holding red", false, true, "EliminationRed", "Lock", true},
      {"a lock holding red to red", true, false, "Lock", "EliminationRed", true},
      {"two locks holding red", true, true, "Lock", "Lock", true},
      {"blue to a lock holding red", false, true, "EliminationBlue", "Lock", false},
  };
  for (const Case& c : cases) {
    BoardValue v(2, 1);
    const int a = v.Place(c.aId, 0, 0, {c.aId}, true);
    const int b = v.Place(c.bId, 1, 0, {c.bId}, true);
    // Locks accept nothing of their own: not even another lock.
    if (std::string(c.aId) == "Lock") v.board.Piece(a).accepts = -1;
    if (std::string(c.bId) == "Lock") v.board.Piece(b).accepts = -1;
    if (c.aHoldsRed) v.board.Piece(a).held = v.Piece("EliminationRed");
    if (c.bHoldsRed) v.board.Piece(b).held = v.Piece("EliminationRed");
    EXPECT_EQ(v.board.IsConnectableTo(a, b), c.connects) << c.what;
  }
}

TEST(BoardModel, BorderSlotsCountAndStayOnTheGrid) {
  BoardValue v(3, 3);
  EXPECT_FALSE(v.board.HasAnyBorder());
  v.Border({1, 1}, Direction::Right);
  EXPECT_TRUE(v.board.HasAnyBorder());
  // Neighbours share the slot of their common edge.
  EXPECT_TRUE(BorderHelper::HasBorder(v.board, {2, 1}, Direction::Left));
  EXPECT_FALSE(BorderHelper::HasBorder(v.board, {1, 1}, Direction::Left));
  EXPECT_FALSE(BorderHelper::HasBorder(v.board, {-1, 1}, Direction::Right));
  EXPECT_EQ(v.board.BorderAt(-1, 0), -1);
  EXPECT_EQ(v.board.BorderAt(0, 99), -1);
  long row = 0, column = 0;
  BorderHelper::EdgeSlot({1, 1}, Direction::Right, row, column);
  v.board.SetBorder(row, column, -1);
  EXPECT_FALSE(v.board.HasAnyBorder());
  // Writing off the grid changes nothing.
  v.board.SetBorder(-5, 2, 0);
  EXPECT_FALSE(v.board.HasAnyBorder());
}

TEST(BoardModel, ACopyIsABoardOfItsOwn) {
  BoardValue v(2, 1);
  const int red = v.Place("EliminationRed", 0, 0);
  BoardModel copy = v.board;
  copy.SetOccupant(0, 0, -1);
  copy.Piece(red).hp = 0;
  EXPECT_EQ(v.board.OccupantAt(0, 0), red);
  EXPECT_EQ(v.board.Piece(red).hp, 1);
}

TEST(BoardModel, TheExplosionGridTakesTheBoardsBombsAndReaches) {
  BoardValue v(5, 15);
  const int form = v.board.AddForm({{0, 0}, {1, 0}, {-1, 0}});
  const int bomb = v.Place("Bomb", 2, 13);
  v.board.Piece(bomb).bomb = true;
  v.board.Piece(bomb).form = form;
  // A bomb without a reach does not explode.
  const int dud = v.Place("Bomb", 0, 0);
  v.board.Piece(dud).bomb = true;
  const ExplosionGrid grid = ExplosionGrid::FromBoard(v.board);
  EXPECT_EQ(grid.BombAt(2, 13), form);
  EXPECT_EQ(grid.BombAt(0, 0), -1);
  EXPECT_EQ(grid.BombAt(1, 13), -1);
  const ExplosionResult r = ExplosionScope::Compute(grid, {2, 13});
  EXPECT_EQ(r.cells.size(), 3u);
}
