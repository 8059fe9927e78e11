// The search for a possible connection against a union-find oracle and a
// table of drawn boards.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "AsciiBoard.h"
#include "board/BoardModelLive.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "gameplay/ConnectionRule.h"
#include "gameplay/EliminatingSearch.h"

namespace {

// Runs the searches on a BoardModel taken from the live map. They answer with piece indices, and
// BoardEntities turns those back into entities. LargestGroup and IsLegal judge the answers using
// only ConnectionRule, so they do not lean on the search being tested.
class DeadlockSearch : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    auto* general = Singleton<CfgGeneral>::GetInstance();
    // The configuration is a shared singleton, so the whole value is copied here and put back in
    // TearDown; otherwise the limit and colour list set below would leak into other tests.
    saved_ = *general;
    general->EliminationLimitNum = 3;
    general->EliminationIds = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                               "EliminationPurple"};
  }
  void TearDown() override {
    *Singleton<CfgGeneral>::GetInstance() = saved_;
    EntityTest::TearDown();
  }

  // The live board as the rules see it, and its entities.
  static BoardModel Board(BoardEntities* side = nullptr) { return BoardModelLive::Current(side); }
  // The side table must come from the same Board call as the model that is searched, because the
  // indices returned refer to that pairing.
  static std::vector<Entity*> SearchInOrder(int limit) {
    BoardEntities side;
    BoardModel b = Board(&side);
    return side.Of(EliminatingSearch::SearchInOrder(b, limit));
  }
  static std::vector<Entity*> SearchRandomly(int limit) {
    BoardEntities side;
    BoardModel b = Board(&side);
    return side.Of(EliminatingSearch::SearchRandomly(b, limit));
  }
  static std::vector<Entity*> Transform() {
    BoardEntities side;
    BoardModel b = Board(&side);
    return side.Of(EliminatingSearch::GetConnected_Transform(b));
  }
  static bool CanEliminate(int limit) { return EliminatingSearch::CanEliminate(Board(), limit); }

  // Largest group of pieces joined by legal single steps, found with a
  // union-find over the grid.
  static int LargestGroup() {
    MapData* map = MapData::GetInstance();
    const BoardModel board = Board();
    int w = map->GetWidth(), h = map->GetHeight();
    // One node per cell, numbered y * w + x, each starting as its own group.
    std::vector<int> parent(static_cast<size_t>(w * h));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int a = board.OccupantAt(x, y);
        // A negative index means that the cell holds no piece.
        if (a < 0) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || !map->IsInside(nx, ny)) continue;
            int b = board.OccupantAt(nx, ny);
            engine::Vec2 ca(static_cast<float>(x), static_cast<float>(y));
            engine::Vec2 cb(static_cast<float>(nx), static_cast<float>(ny));
            // CanFollow has a direction, since the earlier piece decides. Each neighbouring pair
            // is visited from both sides, so a step that is legal in either direction joins the
            // two groups.
            if (b >= 0 && ConnectionRule::CanFollow(board, a, ca, b, cb)) parent[find(y * w + x)] = find(ny * w + nx);
          }
        }
      }
    }
    std::vector<int> size(parent.size(), 0);
    int best = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Counts pieces at their group's root. Empty cells are left out, so a board without pieces
        // gives 0 rather than 1.
        if (map->cells[y][x].occupant != nullptr) best = std::max(best, ++size[find(y * w + x)]);
      }
    }
    return best;
  }

  // Checks a path from scratch: long enough, a first piece that may start, every step allowed by
  // the rule, and no piece used twice.
  static bool IsLegal(const std::vector<Entity*>& path, int limit) {
    BoardEntities side;
    const BoardModel board = Board(&side);
    auto index = [&](Entity* e) {
      for (size_t i = 0; i < side.entities.size(); ++i) {
        if (side.entities[i] == e) return static_cast<int>(i);
      }
      return -1;
    };
    // The length test has to come first: for any limit of 1 or more it turns away an empty path
    // before front() is called on it.
    if (static_cast<int>(path.size()) < limit || !ConnectionRule::CanStart(board, index(path.front()))) return false;
    for (size_t i = 1; i < path.size(); ++i) {
      auto a = path[i - 1]->GetComponent<ComCellAssociation>();
      auto b = path[i]->GetComponent<ComCellAssociation>();
      if (!ConnectionRule::CanFollow(board, index(path[i - 1]), a->coord, index(path[i]), b->coord)) return false;
      // The step rule looks only at two pieces, so going back onto a used one would pass it;
      // repeats need this separate comparison.
      for (size_t j = 0; j < i; ++j) {
        if (path[j] == path[i]) return false;
      }
    }
    return true;
  }

  std::vector<std::string> RandomBoard(int w, int h, std::vector<std::string>& borders) {
    const char kinds[] = "RGBYP.#";
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (auto& row : rows) {
      // One cell in four draws from all seven kinds and the rest from the five colours only, so
      // about one cell in 14 (1/4 * 2/7) is '.' or '#'.
      for (char& c : row) c = kinds[GameRandom::NextBelow(GameRandom::NextBelow(4) == 0 ? 7 : 5)];
    }
    borders.clear();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Each cell gets either kind of border with a chance of one in five. The text is the side,
        // then column and row: "r 0 0" stands between (0, 0) and (1, 0).
        if (GameRandom::NextBelow(5) == 0) borders.push_back("b " + std::to_string(x) + " " + std::to_string(y));
        if (GameRandom::NextBelow(5) == 0) borders.push_back("r " + std::to_string(x) + " " + std::to_string(y));
      }
    }
    return rows;
  }

  CfgGeneral saved_;
};

// A board is solvable exactly when some legal group reaches the minimum
// length; for longer minimums a found connection must still be legal.
TEST_F(DeadlockSearch, AgreesWithUnionFindOnRandomBoards) {
  int solvable = 0, unsolvable = 0;
  for (int round = 0; round < 200; ++round) {
    engine::Scene* scene = RunScene();
    // Seeding from the round number, before the size is drawn, makes a failing round repeatable on
    // its own.
    GameRandom::Seed(1000 + round);
    std::vector<std::string> borders;
    // Width and height each run from 3 to 7.
    int w = 3 + static_cast<int>(GameRandom::NextBelow(5));
    int h = 3 + static_cast<int>(GameRandom::NextBelow(5));
    std::vector<std::string> rows = RandomBoard(w, h, borders);
    AsciiBoard board;
    board.Build(scene, rows, borders);
    int largest = LargestGroup();
    for (int limit : {3, 4, 5}) {
      std::vector<Entity*> found = SearchInOrder(limit);
      if (limit == 3) {
        // Group size settles the answer only at three: any joined group of three pieces contains a
        // path through three of them. Beyond that a group may branch; five pieces in a star form a
        // group of five but allow a path of only three. So for 4 and 5 the group size serves just
        // as an upper bound.
        EXPECT_EQ(!found.empty(), largest >= 3) << "round " << round << "\n"
                                                 << ::testing::PrintToString(rows) << ::testing::PrintToString(borders);
        EXPECT_EQ(CanEliminate(3), largest >= 3) << "round " << round;
        (largest >= 3 ? solvable : unsolvable)++;
      } else if (largest < limit) {
        EXPECT_TRUE(found.empty()) << "round " << round << " limit " << limit;
      }
      if (!found.empty()) {
        EXPECT_TRUE(IsLegal(found, limit)) << "round " << round << " limit " << limit;
      }
      // The shuffled search may return another path, so only whether it finds one is compared.
      std::vector<Entity*> shuffled = SearchRandomly(limit);
      EXPECT_EQ(shuffled.empty(), found.empty()) << "round " << round << " limit " << limit;
    }
    // Removes this round's pieces and map before the next board, which may have another size, is
    // built.
    scene->removeAllChildren();
    MapData::GetInstance()->Reset(0, 0);
  }
  // The random boards must exercise both answers.
  EXPECT_GT(solvable, 15);
  EXPECT_GT(unsolvable, 15);
}

struct SearchCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::string> borders;
  int limit;
  bool solvable;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class DeadlockSearchCases : public DeadlockSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(DeadlockSearchCases, FindsAMoveExactlyWhenOneExists) {
  const SearchCase& c = GetParam();
  AsciiBoard board;
  board.Build(RunScene(), c.board, c.borders);
  std::vector<Entity*> found = SearchInOrder(c.limit);
  EXPECT_EQ(!found.empty(), c.solvable);
  EXPECT_EQ(CanEliminate(c.limit), c.solvable);
  if (!found.empty()) {
    EXPECT_TRUE(IsLegal(found, c.limit));
  }
}

// Rows run downwards and columns to the right. In the two corner cases the diagonal from (0, 0) to
// (1, 1) passes one border under (0, 0), but a second one under (1, 0) completes a wall through
// the corner. In the star, any two tips meet only through the centre, which can be used once, so
// the longest path has three pieces. The snake runs (0, 0), (1, 0), (1, 1), (1, 2), (2, 2).
const SearchCase kSearchCases[] = {
    {"ThreeInAnL", {"R..", "RR.", "..."}, {}, 3, true},
    {"TwoSideBySide", {"RR.", "...", "..R"}, {}, 3, false},
    {"ThreeOfMixedColours", {"RGR", "...", "..."}, {}, 3, false},
    {"BorderCutsTheLine", {"RRR", "...", "..."}, {"r 0 0"}, 3, false},
    {"DiagonalThroughAnOpenCorner", {"R..", ".R.", "..R"}, {"b 0 0"}, 3, true},
    {"DiagonalThroughAClosedCorner", {"R..", ".R.", "..R"}, {"b 0 0", "b 1 0"}, 3, false},
    // Five pieces in a star: only three in a row can be connected.
    {"StarOfFiveIsTooShortForFour", {"R.R", ".R.", "R.R"}, {}, 4, false},
    {"StarOfFiveIsEnoughForThree", {"R.R", ".R.", "R.R"}, {}, 3, true},
    {"SnakeOfFiveForFive", {"RR.", ".R.", ".RR"}, {}, 5, true},
    {"FourInARowShortOfFive", {"RRRR"}, {}, 5, false},
    {"MinimumOfTwo", {"R.", "R."}, {}, 2, true},
    {"EmptyBoard", {"...", "..."}, {}, 3, false},
};

// GoogleTest allows only letters, digits and underscores in a generated test name, so the case
// names carry no spaces and must stay unique.
INSTANTIATE_TEST_SUITE_P(Boards, DeadlockSearchCases, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeadlockSearch, PieceThatCannotStartOnlyJoins) {
  AsciiBoard board;
  board.Build(RunScene(), {"RRR"});
  // Nobody may start, though every piece can still be joined to another.
  for (auto& [e, label] : board.labels) e->GetComponent<ComConnect>()->connectFirst = false;
  EXPECT_FALSE(CanEliminate(3));
  // From the middle, a line of three cannot be drawn; from an end it can.
  MapData::GetInstance()->cells[0][1].occupant->GetComponent<ComConnect>()->connectFirst = true;
  EXPECT_FALSE(CanEliminate(3));
  // Starting at (2, 0), the path runs over (1, 0) to (0, 0). That last piece still may not start,
  // which shows that the flag matters only for the first one.
  MapData::GetInstance()->cells[0][2].occupant->GetComponent<ComConnect>()->connectFirst = true;
  EXPECT_TRUE(CanEliminate(3));
}

TEST_F(DeadlockSearch, TransformerBesideAPieceAndAnOrdinaryOne) {
  engine::Scene* scene = RunScene();
  AsciiBoard board;
  // The gap at (1, 0) is left for the transformer, between a red it can join and a green it
  // cannot.
  board.Build(scene, {"R.G", "...", "..."});
  // A red transformer in the middle of the top row.
  Entity* t = MakePiece("TransformRed");
  t->GetComponent<ComConnect>()->SetConnectableIds({{"EliminationRed", ""}});
  scene->addChild(t);
  t->GetComponent<ComCellAssociation>()->AssociateCoord({1.f, 0.f});
  Entity* red = MapData::GetInstance()->cells[0][0].occupant;
  // The earlier piece decides, so red must list the transformer for a path from red to reach it.
  red->GetComponent<ComConnect>()->SetConnectableIds({{"EliminationRed", ""}, {"TransformRed", ""}});

  // Red and transformer make a path of only two, below the limit of three. The transformer search
  // still accepts the pair, because the green next to it is an ordinary piece, and CanEliminate
  // counts that as a move.
  EXPECT_TRUE(SearchInOrder(3).empty());
  EXPECT_EQ(Transform(), (std::vector<Entity*>{red, t}));
  EXPECT_TRUE(CanEliminate(3));

  // Without an ordinary piece beside it, the transformer gives nothing.
  MapData::GetInstance()->cells[0][2].occupant->GetComponent<ComCellAssociation>()->Reset();
  EXPECT_TRUE(Transform().empty());
  // Red and transformer are still side by side here, so the pair alone does not make a move.
  EXPECT_FALSE(CanEliminate(3));
}

}  // namespace
