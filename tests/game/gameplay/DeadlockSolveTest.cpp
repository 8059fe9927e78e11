// The deadlock solver on drawn boards: immediate answers, replacement
// passes and their limit, and the hint's period.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AsciiBoard.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "gameplay/CtrlDeadlockSolve.h"
#include "gameplay/EliminatingHint.h"

namespace {

// Shared setup for the solver tests: a limit of three pieces, five colours, and a callback that
// does nothing but count. The solver's timed work advances only when a test runs the director's
// main loop.
class DeadlockSolve : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    auto* general = Singleton<CfgGeneral>::GetInstance();
    // The config is a singleton shared with other tests, so the whole object is copied before it
    // is changed, and TearDown writes the copy back.
    saved_ = *general;
    general->EliminationLimitNum = 3;
    general->EliminationIds = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                               "EliminationPurple"};
    EntityCache::GetInstance()->SetFactory([](const std::string& id) -> Entity* {
      Entity* e = MakePiece(id);
      e->GetComponent<ComConnect>()->connectFirst = true;
      return e;
    });
    GameState::GetInstance()->Reset();
    scene = RunScene();
    solver.SetCallback([this](void*, void*) { ++callbacks; });
  }
  void TearDown() override {
    *Singleton<CfgGeneral>::GetInstance() = saved_;
    GameState::GetInstance()->Reset();
    EntityTest::TearDown();
  }
  // Advances virtual time in steps of 0.01 s until the first callback, so the default limit is 200
  // s. It returns quietly at the limit, so the caller must still check callbacks. The counter is
  // not reset here, and a second call after a callback runs no frames.
  void RunUntilDone(int limit = 20000) {
    for (int i = 0; i < limit && callbacks == 0; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  }

  engine::Scene* scene = nullptr;
  CtrlDeadlockSolve solver;
  int callbacks = 0;
  CfgGeneral saved_;
};

struct ImmediateCase {
  const char* name;
  std::vector<std::string> board;
  bool solved;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ImmediateCase& c, std::ostream* os) { *os << c.name; }
class DeadlockSolveAtOnce : public DeadlockSolve, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(DeadlockSolveAtOnce, AnswersInsideStart) {
  AsciiBoard board;
  board.Build(scene, GetParam().board);
  solver.Start();
  // No frame runs between Start and these checks, so the callback must come from within Start
  // itself.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(solver.IsSolved(), GetParam().solved);
  EXPECT_EQ(solver.GetReplacementCount(), 0);
}

// In the first board the reds at (0, 0), (1, 0) and (1, 1) touch and reach the limit of three, so
// no replacement is needed.
const ImmediateCase kImmediate[] = {
    {"BoardWithAMove", {"RR.", ".R.", "GBY"}, true},
    // Nothing ordinary to replace: no pass can help.
    {"NoOrdinaryPieces", {"ab", "cd"}, false},
    {"EmptyBoard", {"..", ".."}, false},
};
INSTANTIATE_TEST_SUITE_P(Boards, DeadlockSolveAtOnce, ::testing::ValuesIn(kImmediate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeadlockSolve, ReplacementGivesAMoveAndTheNewBoardIsChecked) {
  // All the weight is on one colour, so the three pieces of the lower row become three adjacent
  // reds, which is exactly the limit. One pass must therefore be enough.
  GameState::GetInstance()->EliminationAppearingProbabilities = {1, 0, 0, 0, 0};
  AsciiBoard board;
  board.Build(scene, {"a..", "RGB"});
  // The pointer is taken before Start so that the later check proves this very piece stayed, not
  // an equal one put in its place.
  Entity* keep = MapData::GetInstance()->cells[0][0].occupant;
  solver.Start();
  EXPECT_EQ(callbacks, 0);
  RunUntilDone();
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(solver.IsSolved());
  EXPECT_EQ(solver.GetReplacementCount(), 1);
  EXPECT_EQ(MapData::GetInstance()->cells[0][0].occupant, keep);
  for (int x = 0; x < 3; ++x) {
    Entity* e = MapData::GetInstance()->cells[1][x].occupant;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetConfigId(), "EliminationRed");
    EXPECT_EQ(e->getParent(), scene);
    EXPECT_EQ(e->getOpacity(), 255);
  }
  // Old pieces are gone from the scene.
  int pieces = 0;
  // The kept piece and three new ones make four; an old piece still attached would raise the
  // count.
  for (engine::Node* n : scene->getChildren()) pieces += dynamic_cast<Entity*>(n) != nullptr ? 1 : 0;
  EXPECT_EQ(pieces, 4);
}

TEST_F(DeadlockSolve, GivesUpAfterNineReplacements) {
  // Two pieces can never make three.
  GameState::GetInstance()->EliminationAppearingProbabilities = {1, 1, 1, 1, 1};
  AsciiBoard board;
  board.Build(scene, {"R.", ".G"});
  solver.Start();
  RunUntilDone();
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(solver.IsSolved());
  EXPECT_EQ(solver.GetReplacementCount(), CtrlDeadlockSolve::kMaxReplacements);
  // Two more seconds of frames would expose a late pass that reports a second time.
  for (int i = 0; i < 200; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(DeadlockSolve, ZeroWeightsPickUniformly) {
  GameState::GetInstance()->EliminationAppearingProbabilities = {0, 0, 0, 0, 0};
  AsciiBoard board;
  // Each colour appears twice, below the limit of three, so the board has no move and at least one
  // pass must run.
  board.Build(scene, {"RGBYP", "GBYPR"});
  solver.Start();
  RunUntilDone();
  EXPECT_EQ(callbacks, 1);
  EXPECT_GE(solver.GetReplacementCount(), 1);
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& c : row) {
      ASSERT_NE(c.occupant, nullptr);
      EXPECT_EQ(Singleton<CfgGeneral>::GetInstance()->EliminationIds.count(c.occupant->GetConfigId()), 1u);
    }
  }
}

TEST_F(DeadlockSolve, HintRunsEveryIntervalWhileTheBoardHasAMove) {
  AsciiBoard board;
  board.Build(scene, {"R..", "RR.", "..."});
  EliminatingHint* hint = EliminatingHint::create();
  scene->addChild(hint);
  engine::Node* runner = hint->getChildren().front();
  hint->Start();
  EXPECT_TRUE(hint->IsRunning());
  // 290 frames are 2.9 s and the next 20 reach 3.1 s, so the first hint has to start between those
  // two times.
  for (int i = 0; i < 290; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  EXPECT_EQ(runner->getNumberOfRunningActionsByTag(EliminatingHint::kHintActionTag), 0u);
  for (int i = 0; i < 20; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  EXPECT_EQ(runner->getNumberOfRunningActionsByTag(EliminatingHint::kHintActionTag), 1u);
  hint->Stop();
  EXPECT_FALSE(hint->IsRunning());
  EXPECT_EQ(runner->getNumberOfRunningActionsByTag(EliminatingHint::kHintActionTag), 0u);
  // Two pieces: nothing to show.
  MapData::GetInstance()->cells[0][0].occupant->GetComponent<ComCellAssociation>()->Reset();
  EXPECT_FALSE(hint->Hint());
}

}  // namespace
