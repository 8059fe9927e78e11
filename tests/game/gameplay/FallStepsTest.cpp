// The fall's step computation on boards drawn as text: the final grid, the
// number of steps and after which steps each piece lands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AsciiBoard.h"
#include "board/BoardModelLive.h"
#include "gameplay/CtrlFall.h"
#include "gameplay/FallGrid.h"
#include "entity/MapData.h"

namespace {

// One drawn board and its expected result. A border entry such as "b 0 0" closes the lower edge of
// cell (0, 0). Digits in the final picture are refilled pieces, numbered in the order they were
// requested.
struct FallCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::string> borders;
  std::vector<std::string> final;
  size_t steps;
  std::map<char, std::vector<size_t>> landings;  // label -> steps (1-based) after which it lands
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class FallSteps : public EntityTest, public ::testing::WithParamInterface<FallCase> {};

// Draws a grid back into the text form of the cases. Labels are indexed by piece number, so the
// list must cover every piece in the grid, refills included. An occupant takes precedence over the
// cell's type; the type shows only where no piece stands.
std::vector<std::string> Render(const FallGrid& grid, const std::vector<char>& labels) {
  std::vector<std::string> out;
  for (int y = 0; y < grid.Height(); ++y) {
    std::string row;
    for (int x = 0; x < grid.Width(); ++x) {
      int p = grid.Occupant(x, y);
      int t = grid.Type(x, y);
      row += p >= 0 ? labels[p] : t == MapCell::kBlock ? '#' : t == MapCell::kEmission ? 'E' : t == MapCell::kNone ? '-' : '.';
    }
    out.push_back(row);
  }
  return out;
}

// The controller reads its grid straight from the live board: it must be
// the grid the board value gives, cell by cell, move by move.
TEST_P(FallSteps, LiveGridIsTheBoardValuesGrid) {
  const FallCase& c = GetParam();
  engine::Scene* scene = RunScene();
  AsciiBoard ascii;
  ascii.Build(scene, c.board, c.borders);

  FallGrid fromValue;
  BoardEntities side;
  std::vector<int> pieces;
  // Piece i of the grid corresponds to pieces[i], an id that side.At turns back into the entity.
  // This lets the two builds be compared by identity even though one works on ids and the other on
  // pointers.
  fromValue.Build(BoardModelLive::Current(&side), pieces);
  FallGrid live;
  std::vector<Entity*> entities{nullptr};  // replaced, not appended to
  CtrlFall::BuildGrid(*MapData::GetInstance(), live, entities);

  // The sizes are asserted rather than expected, because the loops below use the live grid's
  // bounds to index both grids and both lists.
  ASSERT_EQ(live.Width(), fromValue.Width());
  ASSERT_EQ(live.Height(), fromValue.Height());
  ASSERT_EQ(live.PieceCount(), fromValue.PieceCount());
  ASSERT_EQ(entities.size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(entities[i], side.At(pieces[i])) << i;
    EXPECT_EQ(live.Piece(static_cast<int>(i)).fallEnabled, fromValue.Piece(static_cast<int>(i)).fallEnabled) << i;
    EXPECT_EQ(live.Piece(static_cast<int>(i)).slidesFreely, fromValue.Piece(static_cast<int>(i)).slidesFreely) << i;
  }
  for (int y = 0; y < live.Height(); ++y) {
    for (int x = 0; x < live.Width(); ++x) {
      EXPECT_EQ(live.Type(x, y), fromValue.Type(x, y)) << x << "," << y;
      EXPECT_EQ(live.Occupant(x, y), fromValue.Occupant(x, y)) << x << "," << y;
      for (FallGrid::Blocked move : {FallGrid::kDown, FallGrid::kDownLeft, FallGrid::kDownRight, FallGrid::kLeft,
                                     FallGrid::kRight}) {
        EXPECT_EQ(live.IsBlocked(x, y, move), fromValue.IsBlocked(x, y, move)) << x << "," << y << " move " << move;
      }
    }
  }
}

TEST_P(FallSteps, EndsInTheDrawnGrid) {
  const FallCase& c = GetParam();
  engine::Scene* scene = RunScene();
  AsciiBoard ascii;
  ascii.Build(scene, c.board, c.borders);

  FallGrid grid;
  BoardEntities side;
  std::vector<int> pieces;
  grid.Build(BoardModelLive::Current(&side), pieces);
  std::vector<char> labels;
  // Keeps labels[i] in step with piece i of the grid. New pieces must be numbered after the
  // existing ones, in the order of the refill calls, or the labels pushed by the lambda would name
  // the wrong pieces.
  for (int p : pieces) labels.push_back(ascii.labels[side.At(p)]);
  char next = '1';
  // Always supplies a piece, so an emitter stops only when the board gives it no room. After '9'
  // the labels start again at '1'.
  auto refill = [&](int, int, FallPiece&) {
    labels.push_back(next);
    next = next == '9' ? '1' : static_cast<char>(next + 1);
    return true;
  };
  std::vector<FallStep> steps = CtrlFall::ComputeAllSteps(grid, refill);

  EXPECT_EQ(Render(grid, labels), c.final);
  EXPECT_EQ(steps.size(), c.steps);
  for (const FallStep& step : steps) {
    std::map<int, int> seen;
    for (const StepMoveInfo& m : step) {
      EXPECT_EQ(++seen[m.piece], 1) << "a piece moved twice in one step";
      // Rows count downward, so each move, slides included, goes down exactly one row and at most
      // one column sideways. This is what guarantees that a fall ends.
      EXPECT_EQ(m.to.y, m.from.y + 1);
      EXPECT_LE(std::abs(m.to.x - m.from.x), 1.f);
    }
  }
  // Steps are counted from 1, and a move counts only when the piece comes to rest with it. In the
  // case with three emitters, piece 2 enters in step 1 and keeps falling, so its single landing is
  // step 2.
  for (auto& [label, expected] : c.landings) {
    std::vector<size_t> lands;
    for (size_t k = 0; k < steps.size(); ++k) {
      for (const StepMoveInfo& m : steps[k]) {
        if (labels[m.piece] == label && m.lands) lands.push_back(k + 1);
      }
    }
    EXPECT_EQ(lands, expected) << label;
  }
}

// In the first case piece 1 enters in step 1, piece 2 follows in step 2 and piece 3 in step 3. The
// column moves as one, so all three land in step 3. In the case where the left is fed, b will come
// down the left column, so a slides right off the block in step 1 and lands below in step 2, while
// b needs three steps to reach the bottom.
const FallCase kCases[] = {
    {"EmitterColumnFillsOnePiecePerStep",
     {"E", ".", ".", "."}, {}, {"E", "3", "2", "1"}, 3, {{'1', {3}}, {'2', {3}}, {'3', {3}}}},
    {"EmitterRowFillsEveryColumn",
     {"EEE", "a..", "..."}, {}, {"EEE", "145", "a23"}, 2, {{'a', {1}}, {'1', {1}}, {'2', {2}}}},
    {"NothingToMove", {"ab", "cd"}, {}, {"ab", "cd"}, 0, {}},
    {"BorderUnderAPieceKeepsItAndItDoesNotSlide",
     {"a.", ".."}, {"b 0 0"}, {"a.", ".."}, 0, {}},
    {"BorderUnderAnEmitterStopsIt", {"E", "."}, {"b 0 0"}, {"E", "."}, 0, {}},
    {"PieceOnABlockSlidesDownLeftWhenNothingFeedsThatCell",
     {".a.", ".#.", "..."}, {}, {"...", ".#.", "a.."}, 2, {{'a', {2}}}},
    {"LeftFedFromAboveSoThePieceTriesTheRight",
     {"b..", ".a.", ".#.", "..."}, {}, {"...", "...", ".#.", "b.a"}, 3, {{'a', {2}}, {'b', {3}}}},
    {"LeftUnderANonFallingPieceIsNotFed",
     {"*..", ".a.", ".#.", "..."}, {}, {"*..", "...", ".#.", "a.."}, 2, {{'a', {2}}}},
    {"FallingPieceIgnoresWhatFeedsItsSide",
     {"b..", ".F.", ".#.", "..."}, {}, {"...", "...", ".#.", "Fb."}, 3, {{'F', {2}}, {'b', {3}}}},
    {"FallingPieceNeverCrossesADiagonalBorder",
     {"...", ".F.", ".#.", "..."}, {"b 0 1", "b 1 1"}, {"...", "...", ".#.", "..F"}, 2, {{'F', {2}}}},
    {"SourceBehindABorderDoesNotCountAsFeed",
     {"a.-", ".b.", ".##", "..."}, {"b 0 0"}, {"a.-", "...", ".##", "b.."}, 2, {{'b', {2}}}},
    {"EmitterAboveAHoleInTheBoardDoesNotCountAsFeed",
     {"E..", "-..", ".b.", ".##", "..."}, {}, {"E..", "-..", "...", ".##", "b.."}, 2, {{'b', {2}}}},
    {"NonFallingPieceStays", {"*", "."}, {}, {"*", "."}, 0, {}},
    {"PieceLandsOnEveryRest",
     {"a", ".", "b", "."}, {}, {".", ".", "a", "b"}, 2, {{'a', {2}}, {'b', {1}}}},
};

// The name becomes part of the test's name, so each case needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Boards, FallSteps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Every move lowers a piece, so random boards always come to rest, and a
// rested board has no piece that could still drop straight down.
TEST_F(EntityTest, FallAlwaysComesToRest) {
  // A fixed seed gives the same 200 boards on each run, so the round number in a failure message
  // is enough to find the board again.
  GameRandom::Seed(11);
  for (int round = 0; round < 200; ++round) {
    // Both sides range from 2 to 7. At least two rows are needed because the check below an
    // emitter in row 0 reads row 1.
    int w = 2 + static_cast<int>(GameRandom::NextBelow(6));
    int h = 2 + static_cast<int>(GameRandom::NextBelow(6));
    FallGrid grid;
    grid.Reset(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // One cell in ten is a block and one in ten a hole. A draw of 2 makes an emitter in the
        // top row and an ordinary cell elsewhere.
        long r = GameRandom::NextBelow(10);
        int type = r == 0 ? MapCell::kBlock : r == 1 ? MapCell::kNone : (r == 2 && y == 0) ? MapCell::kEmission
                                                                                       : MapCell::kPlaceable;
        grid.SetType(x, y, type);
        // About a quarter of the cells draw a mask from 0 to 31, five bits for the five moves; the
        // others block nothing.
        grid.SetBlocked(x, y, static_cast<uint8_t>(GameRandom::NextBelow(4) == 0 ? GameRandom::NextBelow(32) : 0));
        if (type == MapCell::kPlaceable && GameRandom::NextBelow(2) == 0) {
          FallPiece p;
          p.fallEnabled = GameRandom::NextBelow(6) != 0;
          p.slidesFreely = GameRandom::NextBelow(8) == 0;
          grid.SetOccupant(x, y, grid.AddPiece(p));
        }
      }
    }
    auto refill = [](int, int, FallPiece&) { return true; };
    std::vector<FallStep> steps = CtrlFall::ComputeAllSteps(grid, refill);
    // Pieces do not leave the board, so there are at most w * h of them, refills included, and
    // each can drop fewer than h rows. Since a step moves at least one piece, the count stays
    // below this bound: 12 steps for a board of 2 by 2.
    EXPECT_LE(steps.size(), static_cast<size_t>(w * h * (h + 1))) << round;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        EXPECT_FALSE(grid.CanFall(x, y)) << round << " at " << x << "," << y;
        if (grid.Type(x, y) == MapCell::kEmission) {
          // The refill never refuses, so a free cell under an emitter with an open edge would mean
          // that the fall stopped too early.
          EXPECT_FALSE(grid.Free(x, y + 1) && !grid.IsBlocked(x, y, FallGrid::kDown)) << round;
        }
      }
    }
    FallStep extra;
    // One more step on the rested grid must report that nothing moved, which also covers slides
    // and refills.
    EXPECT_FALSE(CtrlFall::ComputeStep(grid, extra, refill)) << round;
  }
}
