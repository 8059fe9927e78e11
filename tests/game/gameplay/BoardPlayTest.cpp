// The rules on board values, without a scene: the search, the fall and a
// connection played on a copy (what it takes, hits and blows up).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../board/BoardValue.h"
#include "gameplay/BoardPlay.h"
#include "gameplay/EliminatingSearch.h"
#include "gameplay/FallGrid.h"

namespace {
using V = engine::Vec2;

// The board as text: the first letter of each piece's id, '.' for none.
std::vector<std::string> Picture(const BoardModel& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const int p = b.OccupantAt(x, y);
      if (p < 0) {
        row += b.Type(x, y) == BoardModel::kBlock ? '#' : '.';
        continue;
      }
      const std::string& id = b.IdText(b.Piece(p).id);
      row += id.rfind("Elimination", 0) == 0 ? id[11] : id[0];
    }
    rows.push_back(row);
  }
  return rows;
}
}  // namespace

TEST(BoardSearch, FindsAMoveExactlyWhenOneExists) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::pair<V, Direction>> borders;
    int limit;
    bool solvable;
  };
  const Case cases[] = {
      {"three in an L", {"R..", "RR.", "..."}, {}, 3, true},
      {"two apart", {"RR.", "...", "..R"}, {}, 3, false},
      {"mixed colours", {"RGR"}, {}, 3, false},
      {"a border cuts the line", {"RRR"}, {{{0, 0}, Direction::Right}}, 3, false},
      {"diagonal through a closed corner", {"R..", ".R.", "..R"},
       {{{0, 0}, Direction::Bottom}, {{1, 0}, Direction::Bottom}}, 3, false},
      {"snake of five", {"RR.", ".R.", ".RR"}, {}, 5, true},
      {"empty", {"...", "..."}, {}, 3, false},
  };
  for (const Case& c : cases) {
    BoardValue v(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
    v.Rows(c.rows);
    for (auto& [cell, side] : c.borders) v.Border(cell, side);
    const std::vector<int> found = EliminatingSearch::SearchInOrder(v.board, c.limit);
    EXPECT_EQ(!found.empty(), c.solvable) << c.what;
    EXPECT_EQ(EliminatingSearch::CanEliminate(v.board, c.limit), c.solvable) << c.what;
    EXPECT_EQ(EliminatingSearch::Connections(v.board, c.limit, 32, 10).empty(), !c.solvable) << c.what;
    if (!found.empty()) {
      EXPECT_GE(found.size(), static_cast<size_t>(c.limit)) << c.what;
    }
  }
}

TEST(BoardFall, BuildsItsGridFromTheValue) {
  // A rock that does not fall holds up the red above it; blue drops.
  BoardValue v(2, 3);
  const int red = v.Place("EliminationRed", 0, 0);
  const int rock = v.Place("Rock", 0, 1);
  v.board.Piece(rock).fallEnabled = false;
  const int blue = v.Place("EliminationBlue", 1, 0);
  FallGrid grid;
  std::vector<int> pieces;
  grid.Build(v.board, pieces);
  EXPECT_EQ(pieces, (std::vector<int>{red, blue, rock}));
  std::vector<FallStep> steps;
  FallGrid::ComputeAllSteps(grid, nullptr, steps);
  EXPECT_FALSE(steps.empty());
  // Settling applies the same fall to the value: blue drops to the bottom,
  // the rock stays, nothing is lost or brought in.
  BoardPlay::Settle(v.board);
  EXPECT_EQ(v.board.OccupantAt(1, 2), blue);
  EXPECT_EQ(v.board.OccupantAt(0, 1), rock);
  int standing = 0;
  bool redStands = false;
  for (int c = 0; c < 6; ++c) {
    standing += v.board.OccupantOf(c) >= 0 ? 1 : 0;
    redStands = redStands || v.board.OccupantOf(c) == red;
  }
  EXPECT_EQ(standing, 3);
  EXPECT_TRUE(redStands);
}

TEST(BoardPlay, AConnectionLeavesTheBoardAndThePiecesAboveFall) {
  BoardValue v(3, 3);
  v.Rows({"GBY", "RRR", "BGB"});
  BoardModel copy = v.board;
  BoardPlayResult r = BoardPlay::PlayConnection(copy, {{0, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(r.connected.size(), 3u);
  EXPECT_EQ(r.taken, (std::map<std::string, int>{{"EliminationRed", 3}}));
  EXPECT_EQ(Picture(copy), (std::vector<std::string>{"...", "GBY", "BGB"}));
  // The original board is untouched.
  EXPECT_EQ(Picture(v.board), (std::vector<std::string>{"GBY", "RRR", "BGB"}));
}

TEST(BoardPlay, NeighboursAreHitOnceAndBordersPerPiece) {
  // An ice block with 2 hit points below two connected reds is hit once;
  // a border with 1 hit point on a connected cell's edge breaks; a border
  // that does not take impacts stays.
  BoardValue v(3, 2);
  v.Rows({"RRR", ".I."});
  const int ice = v.board.OccupantAt(1, 1);
  BoardPiece& icePiece = v.board.Piece(ice);
  icePiece.hasLife = true;
  icePiece.hurtByImpact = true;
  icePiece.hp = 2;
  icePiece.fallEnabled = false;
  BoardPiece weak;
  weak.hasLife = true;
  weak.hurtByImpact = true;
  weak.hp = 1;
  const int weakBorder = v.board.AddPiece(weak);
  BoardPiece sturdy;
  sturdy.hasLife = true;
  const int sturdyBorder = v.board.AddPiece(sturdy);
  v.Border({0, 0}, Direction::Top, weakBorder);
  v.Border({2, 0}, Direction::Top, sturdyBorder);

  BoardPlayResult r = BoardPlay::PlayConnection(v.board, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(v.board.Piece(ice).hp, 1) << "hit once per connection";
  EXPECT_EQ(v.board.OccupantAt(1, 1), ice);
  EXPECT_FALSE(BorderHelper::HasBorder(v.board, {0, 0}, Direction::Top));
  EXPECT_TRUE(BorderHelper::HasBorder(v.board, {2, 0}, Direction::Top));
  EXPECT_EQ(r.taken.count("I"), 0u);

  // Hit again it dies and leaves; a box gives back what it holds.
  v.board.Piece(ice).boxed = v.Piece("EliminationGreen");
  v.Rows({"RRR"});
  r = BoardPlay::PlayConnection(v.board, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(r.taken["I"], 1);
  EXPECT_EQ(v.board.IdText(v.board.Piece(v.board.OccupantAt(1, 1)).id), "EliminationGreen");
}

TEST(BoardPlay, TheCarriedBombExplodesAtTheConnectionsEnd) {
  // Row 13 explodes (rows above 12 never do). The bomb at the start is
  // carried to the end of the connection and blows up its row there.
  BoardValue v(6, 15);
  const int form = v.board.AddForm({{-1, 0}, {0, 0}, {1, 0}});
  const int bomb = v.Place("Bomb", 0, 13, {"Bomb", "EliminationRed"});
  v.board.Piece(bomb).bomb = true;
  v.board.Piece(bomb).form = form;
  v.Place("EliminationRed", 1, 13, {"EliminationRed", "Bomb"});
  v.Place("EliminationRed", 2, 13, {"EliminationRed", "Bomb"});
  const int box = v.Place("Crate", 3, 13);
  v.board.Piece(box).hasLife = true;
  v.board.Piece(box).hurtByExplosion = true;
  v.board.Piece(box).hp = 10;
  const std::vector<V> cells = {{0, 13}, {1, 13}, {2, 13}};
  const std::vector<V> scope = BoardPlay::ConnectionScope(v.board, cells);
  EXPECT_EQ(scope.size(), 3u);
  EXPECT_NE(std::find(scope.begin(), scope.end(), V(3, 13)), scope.end()) << "the end's neighbour explodes";
  BoardPlayResult r = BoardPlay::PlayConnection(v.board, cells);
  EXPECT_EQ(r.taken["Crate"], 1) << "10 hit points, one explosion";
  EXPECT_EQ(r.exploded.size(), 1u);
}
