// The win settlement: skill bombs, skill pieces, step shots in batches with
// falls between them, and a settlement that always ends.
#include <gtest/gtest.h>

#include "OutcomeFixture.h"
#include "entity/GameEntityFind.h"
#include "outcome/SettlementWin.h"
#include "outcome/SettlementPresenter.h"
#include "common/GameRandom.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"

namespace {

using outcometest::OutcomeTest;

// Runs a real SettlementWin against a hand-made environment. The fall and the scope calculator are
// lambdas that read the fixture's members when called, so a test may set refill and scope after
// SetUp, as long as it does so before Start.
class SettlementTest : public OutcomeTest {
 protected:
  // Clears the counters and lists by hand, because the table tests below call TearDown and SetUp
  // again on the same object and values would otherwise leak from one row into the next.
  void SetUp() override {
    OutcomeTest::SetUp();
    completions = 0;
    refill = true;
    scope.clear();
    scopes.clear();
    settlement = std::make_unique<SettlementWin>();
    // Counts rather than sets a flag, so that a settlement which reports its end twice fails too.
    settlement->SetCallback([this](void*, void*) { ++completions; });
    SettlementWin::Env env;
    env.actionParent = root_;
    env.sky = root_;
    // The fall fills every empty cell with a red piece at once.
    env.fall = [this](SettlementWin::Done done) {
      // Goes into the same list as the sounds, which is what lets Flow tell whether a fall came
      // before or after a shot.
      sounds.push_back("fall");
      // With refill off the gaps stay, so a board can run out of pieces.
      if (refill) {
        MapData* map = MapData::GetInstance();
        for (int y = 0; y < map->GetHeight(); ++y)
          for (int x = 0; x < map->GetWidth(); ++x)
            if (map->GetCell(x, y)->occupant == nullptr) Place("EliminationRed", x, y);
      }
      // Called before the fall returns: here a fall takes no time, and the settlement has to cope
      // with its continuation running inside the call.
      done();
    };
    // Gives the same cells whichever cell is asked for, and notes the question so that a test can
    // check how often and for which bomb it came.
    env.scope = [this](const engine::Vec2& cell) {
      scopes.push_back(cell);
      return scope;
    };
    settlement->SetEnv(env);
  }
  void TearDown() override {
    // The settlement goes first, since its environment holds root_ and lambdas that point back
    // into this fixture.
    settlement.reset();
    OutcomeTest::TearDown();
  }
  // The flags are texts on the entity, not booleans: "True" under "Skill", and for a bomb also
  // under "IsBomb". A bomb therefore counts as a skill piece as well.
  Entity* Skill(const std::string& id, int x, int y, bool bomb) {
    Entity* e = Place(id, x, y);
    auto data = e->GetComponent<ComAdditionalData>();
    data->texts["Skill"] = "True";
    if (bomb) data->texts["IsBomb"] = "True";
    return e;
  }
  // The recorded shots and falls, in order ("shot" / "fall").
  std::vector<std::string> Flow() const {
    std::vector<std::string> out;
    for (const auto& s : sounds) {
      if (s == "GameWinStepFly") out.push_back("shot");
      if (s == "fall") out.push_back("fall");
    }
    return out;
  }

  std::unique_ptr<SettlementWin> settlement;
  std::vector<engine::Vec2> scope;
  std::vector<engine::Vec2> scopes;
  bool refill = true;
  int completions = 0;
};

// The board starts empty and the first fall fills it with red pieces, so there is always something
// to shoot. Twelve steps split into 5, 5 and 2, each step paying one growth material.
TEST_F(SettlementTest, TwelveStepsShootInBatchesOfFiveFiveAndTwo) {
  GameState* level = GameState::GetInstance();
  level->StepsLeft = 12;
  settlement->Start();
  Seconds(12.f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(settlement->GetBatches(), (std::vector<int>{5, 5, 2}));
  // Two falls are expected before the first shot; after that each batch is followed by one fall,
  // five falls in all.
  std::vector<std::string> expected = {"fall", "fall"};
  for (int batch : {5, 5, 2}) {
    for (int i = 0; i < batch; ++i) expected.push_back("shot");
    expected.push_back("fall");
  }
  EXPECT_EQ(Flow(), expected);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 12);
  EXPECT_EQ(level->StepsLeft, 0);
  EXPECT_EQ(Count("GameWinStepFlyHit"), 12);
  EXPECT_EQ(hudPosts, 12);
  EXPECT_EQ(level->DiamondsObtained, 0);
}

// With no steps to pay for shots, the bomb and the skill pieces must still be settled. The two
// skill pieces sit in far corners, out of the bomb's scope, so their diamonds can only come from
// their own exchange.
TEST_F(SettlementTest, NoStepsLeftStillSettlesSkillBombsAndSkillPieces) {
  refill = false;
  GameState* level = GameState::GetInstance();
  level->StepsLeft = 0;
  Entity* bomb = Skill("SkillBomb", 4, 4, true);
  Place("EliminationRed", 4, 5);
  Place("EliminationRed", 5, 5);
  Skill("SkillPiece", 0, 0, false);
  Skill("SkillPiece", 8, 8, false);
  // The nine cells from (3,3) to (5,5). Only three are occupied: the bomb and the two red pieces.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) scope.push_back(engine::Vec2(4.f + dx, 4.f + dy));
  (void)bomb;
  settlement->Start();
  Seconds(4.f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(settlement->GetShotsFired(), 0);
  // The calculator is asked once, for the bomb's own cell.
  EXPECT_EQ(scopes, (std::vector<engine::Vec2>{{4.f, 4.f}}));
  EXPECT_EQ(level->DiamondsObtained, 3) << "the bomb and two skill pieces";
  EXPECT_EQ(level->GrowthMaterial1Obtained, 2) << "the two pieces the bomb hit";
  EXPECT_EQ(Count("SettlementExchange"), 3);
  // One sound per ring: distance 0 is the bomb, distance 1 the eight cells around it.
  EXPECT_EQ(Count("BombExplosion"), 2) << "the bomb's cell, then its neighbours";
  std::vector<Entity*> left;
  GameEntityFind::FindEntitiesOnGround(left);
  EXPECT_TRUE(left.empty());
}

// Each row is a board on which a careless loop could wait or repeat forever. The four steps are
// there to tempt it into shooting, but no ordinary piece exists, so no shot may fire and no step
// may be spent.
TEST_F(SettlementTest, EverySettlementEnds) {
  enum Board { kOnlyARock, kBombOutsideItsScope, kBombWithoutScope, kBombThatWillNotDie };
  struct Case {
    const char* name;
    Board board;
    int diamonds;
  };
  const Case cases[] = {
      {"a win with no ordinary piece left", kOnlyARock, 0},
      {"a skill bomb outside its own scope", kBombOutsideItsScope, 1},
      {"a skill bomb the scope calculator knows nothing of", kBombWithoutScope, 1},
      {"a skill bomb whose death is put off", kBombThatWillNotDie, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a fresh fixture. The framework's own SetUp and TearDown only bracket the
    // whole loop.
    TearDown();
    SetUp();
    refill = false;
    GameState* level = GameState::GetInstance();
    level->StepsLeft = 4;
    Place("Rock", 0, 0);
    if (c.board != kOnlyARock) {
      Entity* bomb = Skill("SkillBomb", 4, 4, true);
      // Both cells are empty and neither is the bomb's, so no ring of the calculator's scope
      // settles it; it must still bring its diamond.
      if (c.board == kBombOutsideItsScope) scope = {{7.f, 7.f}, {7.f, 8.f}};
      if (c.board == kBombWithoutScope) {
        // Works on a copy of the current environment, so the fall and the parents set in SetUp
        // stay in place and only the scope is taken away.
        SettlementWin::Env env = settlement->GetEnv();
        env.scope = nullptr;  // the round's calculator: none in this test
        settlement->SetEnv(env);
      }
      if (c.board == kBombThatWillNotDie) {
        // Vetoes the death through the flag it is handed. The bomb stays on the board, and a
        // settlement that simply looked for the next bomb there would pick it again without end.
        // The single expected diamond also shows that it is paid once.
        bomb->GetComponent<ComLife>()->dyingCallback = [](void*, void* mayDie) { *static_cast<bool*>(mayDie) = false; };
      }
    }
    settlement->Start();
    Seconds(6.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(settlement->IsFinished());
    EXPECT_EQ(settlement->GetShotsFired(), 0);
    EXPECT_EQ(level->DiamondsObtained, c.diamonds);
    EXPECT_EQ(level->StepsLeft, 4) << "nothing to shoot: the steps stay";
    std::vector<Entity*> left;
    GameEntityFind::FindEntitiesOnGround(left);
    // The rock, and the bomb that refused to die, are still there. The cell link is undone before
    // the entity leaves its parent, so that no cell still names a removed entity.
    for (Entity* e : left) {
      e->GetComponent<ComCellAssociation>()->DisassociateCoord();
      e->removeFromParent();
    }
  }
}

// Two counters are kept apart here. StepsLeft drops by the whole batch when it is decided, 7 to 2,
// while StepsShown follows the shots one by one. StepsAtEnd stays 7 throughout, so spending steps
// does not change what the level ended with.
TEST_F(SettlementTest, ABatchIsPaidWhenDecidedAndItsStepsCountDownAsItsShotsFly) {
  GameState* level = GameState::GetInstance();
  level->StepsLeft = 7;
  settlement->Start();
  auto decidedBatches = [this] {
    // Counts the shot plans among all decided plans; bombs and skill pieces have plans of their
    // own.
    int n = 0;
    for (const auto& plan : settlement->GetPlans()) n += plan.kind == SettlementPlan::Kind::Shots ? 1 : 0;
    return n;
  };
  // Goes frame by frame and stops at the first decided batch, so that the checks below see the
  // moment between paying and landing. The limit of 10 frames keeps a settlement that never
  // decides from hanging the test.
  for (int i = 0; i < 10 && decidedBatches() == 0; ++i) Frames(1);
  ASSERT_EQ(decidedBatches(), 1);
  EXPECT_EQ(Count("GameWinStepFlyHit"), 0) << "no bullet has landed yet";
  EXPECT_EQ(level->GrowthMaterial1Obtained, 5);
  EXPECT_EQ(level->StepsLeft, 2);
  EXPECT_EQ(level->StepsAtEnd(), 7);
  // The counter the HUD shows still has the batch's steps; each shot spends one.
  std::vector<int> shown{level->StepsShown()};
  // Twelve seconds at 60 frames each. Only changes are noted, so a counter that dropped by two
  // within one frame, or went up again, would break the list expected below.
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    if (shown.back() != level->StepsShown()) shown.push_back(level->StepsShown());
  }
  EXPECT_EQ(shown, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 7);
  EXPECT_EQ(level->StepsLeft, 0);
  EXPECT_EQ(level->StepsAtEnd(), 7);
}

// What a won level yields depends on the board and the steps, never on how
// long the shots fly or whether their pictures exist.
TEST_F(SettlementTest, SlowShotsAndMissingPicturesGiveTheSameRewards) {
  struct Case {
    const char* name;
    bool pictures;
    engine::Vec2 origin;  // far away: each shot flies for seconds
    bool noSky;
  };
  const Case cases[] = {
      {"no bullet picture, short flights", false, {360.f, 1200.f}, false},
      {"bullet pictures", true, {360.f, 1200.f}, false},
      {"slow shots", false, {-20000.f, 30000.f}, false},
      {"slow shots with their pictures", true, {-20000.f, 30000.f}, false},
  };
  struct Outcome {
    int material, diamonds, steps, shots;
    std::vector<int> batches;
    // The generator's state after the run. Comparing it catches a flight or a picture that draws
    // random numbers, even when the rewards happen to agree.
    uint64_t random;
    // Compares every member, so a field added later takes part in the comparison below by itself.
    bool operator==(const Outcome&) const = default;
  };
  std::vector<Outcome> outcomes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.pictures) {
      engine::FileUtils::getInstance()->addSearchPath(std::string(QM_CONTENT_DIR) + "/studio/");
      // Without this check a wrong content path would leave the row running without pictures, and
      // it would pass without testing them.
      ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(engine::layoutPathFor(SettlementPresenter::kBulletLayout)));
    }
    SettlementWin::Env env = settlement->GetEnv();
    env.flyOrigin = [o = c.origin] { return o; };
    if (c.noSky) {
      env.sky = nullptr;
      env.actionParent = root_;
    }
    settlement->SetEnv(env);
    GameState* level = GameState::GetInstance();
    level->StepsLeft = 12;
    Skill("SkillPiece", 0, 0, false);
    // Fills the gaps around the skill piece, alternating colours by column, so every row starts
    // from the same full 9 x 9 board.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (MapData::GetInstance()->GetCell(x, y)->occupant == nullptr) Place(x % 2 ? "EliminationRed" : "EliminationBlue", x, y);
    // Seeded last, after the board is built, so that every row enters Start with the same random
    // state whatever the set-up drew.
    GameRandom::Seed(11);
    settlement->Start();
    // Slow flights start far off the screen and need much more time; 20 seconds would compare an
    // unfinished settlement with a finished one.
    Seconds(c.origin.x < -1000.f ? 200.f : 20.f);
    EXPECT_EQ(completions, 1);
    outcomes.push_back({level->GrowthMaterial1Obtained, level->DiamondsObtained, level->StepsLeft,
                        settlement->GetShotsFired(), settlement->GetBatches(), GameRandom::State()});
  }
  ASSERT_EQ(outcomes.size(), 4u);
  // Only the first row is checked against fixed numbers: 12 steps give 12 materials, the skill
  // piece one diamond. The other rows need only equal it.
  EXPECT_EQ(outcomes[0].material, 12);
  EXPECT_EQ(outcomes[0].diamonds, 1);
  EXPECT_EQ(outcomes[0].batches, (std::vector<int>{5, 5, 2}));
  for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i], outcomes[0]) << cases[i].name;
}

// Distance is the larger of the two offsets: from (2,2), (3,3) is at 1 and (2,4) at 2. In every
// row the first ring is the bomb's own cell, even when the scope leaves it out. Within a ring the
// cells keep the scope's order, distances without cells are skipped and repeated cells dropped.
TEST(SettlementRings, RingsByDistanceFromTheBomb) {
  using V = engine::Vec2;
  struct Case {
    const char* name;
    V centre;
    std::vector<V> scope;
    std::vector<std::vector<V>> rings;
  };
  const Case cases[] = {
      {"only the bomb", {2, 2}, {{2, 2}}, {{{2, 2}}}},
      {"the bomb missing from its scope", {2, 2}, {{3, 2}}, {{{2, 2}}, {{3, 2}}}},
      {"a cross", {2, 2}, {{2, 2}, {2, 1}, {3, 2}, {2, 4}, {0, 2}}, {{{2, 2}}, {{2, 1}, {3, 2}}, {{2, 4}, {0, 2}}}},
      {"diagonals count as one step", {2, 2}, {{3, 3}, {1, 1}}, {{{2, 2}}, {{3, 3}, {1, 1}}}},
      {"a gap leaves no empty ring", {0, 0}, {{3, 0}, {0, 3}}, {{{0, 0}}, {{3, 0}, {0, 3}}}},
      {"repeats once", {0, 0}, {{1, 0}, {1, 0}}, {{{0, 0}}, {{1, 0}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SettlementWin::SplitRings(c.centre, c.scope), c.rings) << c.name;
}

}  // namespace
