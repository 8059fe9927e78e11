// The explosion's reach, trees and levels over plain grid data: golden
// results for the 3 x 3, plus and line forms, a chained bomb grafted one
// level down, the start cell processed once, and the rows and cells that
// never explode left out of the one set of exploding cells.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/ExplosionScope.h"

namespace {
using V = engine::Vec2;

const std::vector<V> kSquare3 = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
const std::vector<V> kPlus = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
const std::vector<V> kLine = {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}};

// A board of `rows` (the first one is row `top`); letters are bombs of the
// forms given, anything else an ordinary cell.
ExplosionGrid Grid(int top, const std::vector<std::string>& rows, const std::map<char, std::vector<V>>& forms) {
  ExplosionGrid g;
  g.Reset(static_cast<int>(rows.front().size()), top + static_cast<int>(rows.size()));
  std::map<char, int> index;
  for (auto& [ch, offsets] : forms) index[ch] = g.AddForm(offsets);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      auto it = index.find(rows[y][x]);
      if (it != index.end()) g.SetBomb(static_cast<int>(x), top + static_cast<int>(y), it->second);
    }
  }
  return g;
}

// Each exploding cell as the digit of its level, '.' for the others.
std::vector<std::string> LevelPicture(const ExplosionResult& r, int top, int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (size_t l = 0; l < r.levels.size(); ++l) {
    for (const V& c : r.levels[l]) {
      char& ch = rows[static_cast<size_t>(c.y) - static_cast<size_t>(top)][static_cast<size_t>(c.x)];
      EXPECT_EQ(ch, '.') << "cell " << c.x << "," << c.y << " in two levels";
      ch = static_cast<char>('0' + l);
    }
  }
  return rows;
}

std::string TreeText(const ExplosionResult& r, int node) {
  const V& c = r.nodes[static_cast<size_t>(node)].cell;
  std::string out = std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y));
  std::vector<int> children = r.Children(node);
  if (children.empty()) return out;
  out += "{";
  for (size_t i = 0; i < children.size(); ++i) out += (i ? " " : "") + TreeText(r, children[i]);
  return out + "}";
}

struct GoldenCase {
  const char* name;
  std::vector<std::string> board;  // rows 12 to 16
  V start;
  std::vector<std::string> levels;
  std::string tree;
};

class ExplosionGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ExplosionGolden, TreesAndLevelsSpreadOutwardsFromTheBomb) {
  const GoldenCase& c = GetParam();
  ExplosionGrid grid = Grid(12, c.board, {{'S', kSquare3}, {'P', kPlus}, {'L', kLine}});
  ExplosionResult r = ExplosionScope::Compute(grid, c.start);
  ASSERT_EQ(r.roots.size(), 1u);
  EXPECT_EQ(LevelPicture(r, 12, grid.width, 5), c.levels);
  EXPECT_EQ(TreeText(r, r.roots.front()), c.tree);
  // The exploding cells are the levels in order, each once.
  std::vector<V> flat;
  for (auto& l : r.levels) flat.insert(flat.end(), l.begin(), l.end());
  EXPECT_EQ(r.cells, flat);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExplosionGolden,
    ::testing::Values(
        GoldenCase{"Square3",
                   {".....", ".....", "..S..", ".....", "....."},
                   {2, 14},
                   {".....", ".111.", ".101.", ".111.", "....."},
                   "2,14{2,13 3,14 2,15 1,14 3,13 3,15 1,15 1,13}"},
        GoldenCase{"Plus",
                   {".....", ".....", "..P..", ".....", "....."},
                   {2, 14},
                   {".....", "..1..", ".101.", "..1..", "....."},
                   "2,14{2,13 3,14 2,15 1,14}"},
        GoldenCase{"Line",
                   {".....", ".....", "..L..", ".....", "....."},
                   {2, 14},
                   {".....", ".....", "21012", ".....", "....."},
                   "2,14{3,14{4,14} 1,14{0,14}}"},
        GoldenCase{"LineAtTheEdge",
                   {".....", ".....", "L....", ".....", "....."},
                   {0, 14},
                   {".....", ".....", "012..", ".....", "....."},
                   "0,14{1,14{2,14}}"},
        // The plus at (1, 14) reaches the plus at (2, 14): that bomb's own
        // reach hangs under its node, one level further out.
        GoldenCase{"ChainedBombGraftedOneLevelDown",
                   {".....", ".....", ".PP..", ".....", "....."},
                   {1, 14},
                   {".....", ".12..", "1012.", ".12..", "....."},
                   "1,14{1,13 2,14{1,14 2,15 3,14 2,13} 1,15 0,14}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExplosionScope, TheStartCellIsProcessedOnce) {
  // Its own form holds the start cell again: that second pass used to grow
  // a copy of its tree under itself (duplicate effects and hits).
  ExplosionGrid grid = Grid(12, {"...", ".P.", "..."}, {{'P', kPlus}});
  ExplosionResult r = ExplosionScope::Compute(grid, {1, 13});
  ASSERT_EQ(r.roots.size(), 1u);
  EXPECT_EQ(r.Children(r.roots.front()).size(), 4u);
  EXPECT_EQ(r.nodes.size(), 5u);
  EXPECT_EQ(r.reach.size(), 5u);
}

TEST(ExplosionScope, APlainPieceOrAnOffBoardStartExplodesNothing) {
  ExplosionGrid grid = Grid(12, {"...", ".P.", "..."}, {{'P', kPlus}});
  for (V start : {V(0, 12), V(-1, 13), V(5, 13), V(1, 40)}) {
    ExplosionResult r = ExplosionScope::Compute(grid, start);
    EXPECT_TRUE(r.reach.empty() && r.nodes.empty() && r.levels.empty() && r.cells.empty());
  }
}

TEST(ExplosionScope, RowsAboveTheExplodingRowsAreNeverHitAndKeepTheirInterval) {
  // The square at (1, 11): its own cell and the row above are trimmed; the
  // centre's empty level stays as an interval, so row 12 still goes off one
  // interval after the bomb.
  ExplosionGrid grid = Grid(10, {"...", ".S.", "...", "..."}, {{'S', kSquare3}});
  ExplosionResult r = ExplosionScope::Compute(grid, {1, 11});
  ASSERT_EQ(r.levels.size(), 2u);
  EXPECT_TRUE(r.levels[0].empty());
  EXPECT_EQ(r.levels[1], (std::vector<V>{{1, 12}, {2, 12}, {0, 12}}));
  EXPECT_EQ(r.cells, r.levels[1]);
  EXPECT_EQ(r.reach.size(), 9u) << "the raw reach still lists every cell";

  // Entirely above: nothing explodes, nothing is shown or predicted.
  ExplosionGrid high = Grid(0, {"...", ".S.", "..."}, {{'S', kSquare3}});
  ExplosionResult none = ExplosionScope::Compute(high, {1, 1});
  EXPECT_TRUE(none.levels.empty());
  EXPECT_TRUE(none.cells.empty());
}

TEST(ExplosionScope, CellsCutOffFromTheBombNeverExplodeAndABombThereStartsNoExplosion) {
  // The form jumps a cell: (3, 13) is reached but not 8-connected to the bomb.
  // The plus standing there starts a second tree, which never explodes.
  const std::vector<V> gap = {{0, 0}, {2, 0}};
  ExplosionGrid grid = Grid(12, {".....", ".G.P.", "....."}, {{'G', gap}, {'P', kPlus}});
  ExplosionResult r = ExplosionScope::Compute(grid, {1, 13});
  EXPECT_EQ(r.reach.size(), 6u);
  EXPECT_EQ(r.roots.size(), 2u);
  EXPECT_EQ(r.cells, (std::vector<V>{{1, 13}}));
}

TEST(ExplosionScope, EveryCellABombReachesTheWholeBoardOnceEach) {
  ExplosionGrid grid;
  grid.Reset(9, 21);
  int f = grid.AddForm(kSquare3);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 9; ++x) grid.SetBomb(x, y, f);
  ExplosionResult r = ExplosionScope::Compute(grid, {4, 16});
  EXPECT_EQ(r.reach.size(), 9u * 21u);
  EXPECT_EQ(r.cells.size(), 9u * 9u) << "rows 12 to 20";
  // The first bomb's own neighbours go off first; the chain spreads on.
  ASSERT_GE(r.levels.size(), 5u);
  EXPECT_EQ(r.levels[1].size(), 8u);
}

TEST(TreeGeneration, BreadthFirstThroughEightNeighboursInsideTheCells) {
  TreeGeneration gen(6, 6);
  std::vector<ExplosionTreeNode> store;
  std::vector<int> created;
  // (4, 4) is not connected to the root through the cells; the root (0, 0)
  // belongs to the tree although it is not among them.
  int root = gen.Generate({0, 0}, {{1, 0}, {2, 1}, {1, 1}, {4, 4}}, store, &created);
  ExplosionResult r;
  r.nodes = store;
  EXPECT_EQ(TreeText(r, root), "0,0{1,0{2,1} 1,1}");
  EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
