// The round controller with fake parts on the virtual clock: the order of
// the chain, the first fall's two conditions, wave skipping, the deadlock
// window and the end of the level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/BoardModelLive.h"
#include "../entity/EntityFixture.h"
#include "board/ExplosionScope.h"
#include "board/GameState.h"
#include "entity/MapData.h"
#include "board/TileForm.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComForms.h"
#include "engine/Action.h"
#include "engine/TextureCache.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/CtrlGameplay.h"

namespace {

// Stands in for every part the round controller calls. Each fake writes its name to the log and
// reports completion after a set delay, so a test reads the controller's decisions from the order
// in log and the moments in times. Delays and answers are fields that a test may change before the
// part is called.
class RoundChain : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    GameState::GetInstance()->Reset();
    // Enough steps that one played connection shows as a change from 5 to 4.
    GameState::GetInstance()->StepsLeft = 5;
    scene = RunScene();
    round = CtrlGameplay::create();
    scene->addChild(round);
    RoundParts& p = round->GetParts();
    // Elimination reports twice, and the two reports start separate branches: collected leads to
    // the attack, finished to the evaluation and the explosions. By default collected comes first,
    // at 0.1 s against 0.2 s.
    p.eliminate = [this](const std::vector<Entity*>& pieces, RoundParts::Done finished, RoundParts::Done collected) {
      Log("eliminate" + std::to_string(pieces.size()));
      Later(delay["finished"], [this, finished] { Log("finished"); finished(); });
      Later(delay["collected"], [this, collected] { Log("collected"); collected(); });
    };
    p.evaluate = [this](int n) { Log("evaluate" + std::to_string(n)); };
    // These parts share one signature, so one fake serves them all. The map's alphabetical order
    // does not matter, since the loop only assigns and calls nothing.
    for (auto [name, step] : std::map<std::string, RoundParts::Step*>{
             {"explode", &p.explode}, {"attack", &p.attack}, {"walk", &p.walk}, {"fall", &p.fall},
             {"enemySkills", &p.enemySkills}, {"roleSkills", &p.roleSkills}, {"expand", &p.expand},
             {"erupt", &p.erupt}, {"breaker", &p.breaker}, {"showDeadlockFail", &p.showDeadlockFail}}) {
      // The closure needs its own copy of the name, because the map is a temporary that ends with
      // the loop while the fake lives on in the controller.
      std::string n = name;
      *step = [this, n](RoundParts::Done done) {
        Log(n);
        if (n == "showDeadlockFail") {
          // The window stays open until someone confirms it, so the completion is kept for the
          // test to call instead of being timed.
          confirm = done;
          return;
        }
        // A part without an entry in delay gets 0 from the map's operator[]. Even then it
        // completes through an action of the scene, not inside the call that started it.
        Later(delay[n], [done] { done(); });
      };
    }
    p.solveDeadlock = [this](std::function<void(bool)> done) {
      Log("solveDeadlock");
      // The answer is read when the delay is over, not when the part is called, so a test can
      // still change solvable in between.
      Later(0.1f, [this, done] { done(solvable); });
    };
    p.isWinAllEnemies = [this] { return allDead; };
    // Waves are counted from 0: with beatenWaves at 3, waves 0, 1 and 2 are won and wave 3, the
    // last of the four, is not.
    p.isWinWave = [this](int wave) { return wave < beatenWaves; };
    p.waveCount = [] { return 4; };
    p.judge = [this] {
      Log("judge");
      return verdict;
    };
    p.endGame = [this](int result) { Log("endGame" + std::to_string(result)); };
    p.showFail = [this] { Log("showFail"); };
    p.setTouchEnabled = [this](bool on) { Log(on ? "touchOn" : "touchOff"); };
    p.startHint = [this] { Log("startHint"); };
    p.stopHint = [this] { Log("stopHint"); };
    p.showMask = [this] { Log("showMask"); };
    p.hideMask = [this] { Log("hideMask"); };
  }
  void TearDown() override {
    GameState::GetInstance()->Reset();
    EntityTest::TearDown();
  }

  // Every entry goes into both records: log keeps the order across parts, times the moments of one
  // part. They are cleared together, as in OpenAndPlayOne, so that they describe the same stretch.
  void Log(const std::string& what) { log.push_back(what); times[what].push_back(Now()); }
  float Now() const { return static_cast<float>(engine::Director::getInstance()->getTotalTime()); }
  // Waits as an action and not as a scheduled callback, so the fakes add nothing to the timer
  // count that NoScheduleWaitsWithTheRound checks.
  void Later(float seconds, std::function<void()> fn) {
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))));
  }
  void Run(float seconds) {
    // Steps of 0.01 s on the virtual clock. Adding 0.5 rounds to the nearest count, so a product
    // just under a whole number does not lose a frame; 3 s gives 300 steps.
    for (int i = 0; i < static_cast<int>(seconds * 100.f + 0.5f); ++i) engine::Director::getInstance()->mainLoop(0.01f);
  }
  // Plays through the opening, then clears the records so that they hold the first played round
  // alone. Three seconds are ample: with the default delays the opening takes about 1.4 s. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  void OpenAndPlayOne() {
    round->Start();
    Run(3.f);
    ASSERT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
    log.clear();
    times.clear();
    piece = MakePiece("EliminationRed");
    scene->addChild(piece);
    // The fakes look only at the number of pieces, so one entity given three times serves as a
    // connection of three.
    round->Eliminate({piece, piece, piece});
  }

  engine::Scene* scene = nullptr;
  CtrlGameplay* round = nullptr;
  Entity* piece = nullptr;
  std::vector<std::string> log;
  std::map<std::string, std::vector<float>> times;
  // Seconds each part takes. Tests overwrite single entries to change which branch of the round
  // finishes last.
  std::map<std::string, float> delay{{"fall", 0.5f}, {"walk", 0.3f}, {"finished", 0.2f}, {"collected", 0.1f},
                                     {"explode", 0.4f}, {"attack", 0.3f}};
  bool solvable = true;
  bool allDead = false;
  int beatenWaves = 0;
  int verdict = GameState::kGoesOn;
  RoundParts::Done confirm;
};

// The opening has no elimination and costs no step. From the enemy skills on it runs through the
// same parts as a played round, and touch opens as the very last thing.
TEST_F(RoundChain, OpeningFillsTheBoardAndOpensTouch) {
  round->Start();
  Run(3.f);
  EXPECT_EQ(log, (std::vector<std::string>{"touchOff", "walk", "showMask", "fall", "hideMask", "enemySkills",
                                           "roleSkills", "expand", "erupt", "breaker", "fall", "solveDeadlock",
                                           "judge", "startHint", "touchOn"}));
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 5);
}

// With the default delays the attack ends at 0.1 + 0.3 = 0.4 s and the explosions at 0.2 + 0.4 =
// 0.6 s, so the first fall starts at 0.6 s. The second fall comes after the skills and mechanisms,
// as those can empty cells again.
TEST_F(RoundChain, RoundRunsInTheOrderOfTheChain) {
  OpenAndPlayOne();
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::Round);
  Run(5.f);
  EXPECT_EQ(log, (std::vector<std::string>{"stopHint", "touchOff", "eliminate3", "collected", "attack", "finished",
                                           "evaluate3", "explode", "hideMask", "fall", "enemySkills", "roleSkills",
                                           "expand", "erupt", "breaker", "fall", "solveDeadlock", "judge",
                                           "startHint", "touchOn"}));
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 4);
  EXPECT_EQ(round->GetRoundCount(), 2);
  // Touching while nothing waits for input changes nothing.
  log.clear();
  // An empty connection calls no part at all, not even stopHint or touchOff.
  round->Eliminate({});
  EXPECT_TRUE(log.empty());
}

// Delays in seconds for the two branches that the first fall waits for: finished plus explode, and
// collected plus attack.
struct FirstFallCase {
  const char* name;
  float finished, explode, collected, attack;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FirstFallCase& c, std::ostream* os) { *os << c.name; }
class RoundFirstFall : public RoundChain, public ::testing::WithParamInterface<FirstFallCase> {};

TEST_P(RoundFirstFall, WaitsForExplosionsAndAttack) {
  const FirstFallCase& c = GetParam();
  delay["finished"] = c.finished;
  delay["explode"] = c.explode;
  delay["collected"] = c.collected;
  delay["attack"] = c.attack;
  // Taken before the opening, which always runs for 3 s, so t0 + 3 is the moment the connection is
  // played.
  float t0 = Now();
  OpenAndPlayOne();
  Run(6.f);
  // The records were cleared after the opening, so these are the round's own two falls, and index
  // 0 is the one that waits for both branches.
  ASSERT_EQ(times["fall"].size(), 2u);
  float explosionsDone = t0 + 3.f + c.finished + c.explode;
  float attackDone = t0 + 3.f + c.collected + c.attack;
  // For "ExplosionsLast" the branches end at 1.1 s and 0.3 s, for "AttackLast" at 0.2 s and 1.2 s;
  // the later one counts. The margins allow about one frame early for rounding and three late,
  // because each completion may reach the next part a frame later.
  EXPECT_GE(times["fall"][0] + 0.011f, std::max(explosionsDone, attackDone));
  EXPECT_LE(times["fall"][0], std::max(explosionsDone, attackDone) + 0.03f);
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
}

const FirstFallCase kFirstFall[] = {
    {"ExplosionsLast", 0.1f, 1.0f, 0.1f, 0.2f},
    {"AttackLast", 0.1f, 0.1f, 0.2f, 1.0f},
    {"BothAtOnce", 0.0f, 0.0f, 0.0f, 0.0f},
};
// The case's name becomes part of the test's name, so it has to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Orders, RoundFirstFall, ::testing::ValuesIn(kFirstFall),
                         [](const auto& info) { return std::string(info.param.name); });

// The round is a chain of completions: while it waits for a part nothing
// of it stays scheduled, and each part starts on the frame the last one it
// waits for finishes.
TEST_P(RoundFirstFall, NoScheduleWaitsWithTheRound) {
  const FirstFallCase& c = GetParam();
  delay["finished"] = c.finished;
  delay["explode"] = c.explode;
  delay["collected"] = c.collected;
  delay["attack"] = c.attack;
  // Longer than the fall's 0.5 s, so the walk can be what the skills are waiting for.
  delay["walk"] = 0.7f;
  beatenWaves = 1;  // the roles walk on while the first fall runs
  OpenAndPlayOne();
  auto* scheduler = engine::Director::getInstance()->getScheduler();
  size_t mostTimers = 0;
  // The limit of 600 frames, or 6 s, ends the loop even when the chain gets stuck; the state check
  // after it then fails instead of the test hanging.
  for (int i = 0; i < 600 && round->GetState() != CtrlGameplay::State::WaitingForInput; ++i) {
    engine::Director::getInstance()->mainLoop(0.01f);
    // Counted between frames, so a timer that is made and used up within one frame does not show,
    // while one that polls or waits does.
    mostTimers = std::max(mostTimers, scheduler->timerCount());
  }
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
  EXPECT_EQ(mostTimers, 0u) << "a timer outlived the frame it was made in";
  ASSERT_EQ(times["walk"].size(), 1u);
  ASSERT_EQ(times["enemySkills"].size(), 1u);
  ASSERT_EQ(times["fall"].size(), 2u);
  // The skills wait for both the walk and the first fall, and no longer.
  const float walked = times["walk"][0] + 0.7f, fallen = times["fall"][0] + 0.5f;
  // The margin is one and a half frames: the skills must start on the frame the later of the two
  // ends, or on the next.
  EXPECT_NEAR(times["enemySkills"][0], std::max(walked, fallen), 0.015f);
}

TEST_F(RoundChain, BeatenWavesAreSkippedWithOneWalk) {
  OpenAndPlayOne();
  // Set after the connection is played and still in time, since the waves are checked later in the
  // round. The index goes from 0 straight to 3 with one walk, not three.
  beatenWaves = 3;
  Run(5.f);
  EXPECT_EQ(GameState::GetInstance()->WaveIndex, 3);
  EXPECT_EQ(times["walk"].size(), 1u);
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
}

TEST_F(RoundChain, NoWalkWhenEveryEnemyIsDead) {
  OpenAndPlayOne();
  // Being rid of all enemies takes precedence over the beaten waves: the index stays at 0 and
  // nobody walks. The rest of the chain still runs, as the single solveDeadlock shows.
  allDead = true;
  beatenWaves = 4;
  Run(5.f);
  EXPECT_EQ(GameState::GetInstance()->WaveIndex, 0);
  EXPECT_TRUE(times["walk"].empty());
  EXPECT_EQ(times["solveDeadlock"].size(), 1u);
}

// An unsolvable board bypasses the judge, and the loss is recorded only once the window is
// confirmed. Until then the round rests in DeadlockFailed with touch closed.
TEST_F(RoundChain, UnsolvedBoardShowsTheDeadlockWindowInsteadOfJudging) {
  OpenAndPlayOne();
  solvable = false;
  Run(5.f);
  EXPECT_EQ(log.back(), "showDeadlockFail");
  EXPECT_TRUE(times["judge"].empty());
  EXPECT_TRUE(times["touchOn"].empty());
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::DeadlockFailed);
  // Calling an empty std::function throws, so the test stops here if the window was never shown.
  ASSERT_TRUE(confirm);
  confirm();
  EXPECT_EQ(log.back(), "showFail");
  EXPECT_EQ(GameState::GetInstance()->JudgeResult, GameState::kLost);
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::Ended);
}

class RoundVerdict : public RoundChain, public ::testing::WithParamInterface<int> {};

// The verdict is passed on to endGame and stored as the result, and neither the hint nor touch
// comes back. Ended is final: a further connection does not start a second round and so cannot end
// the game twice.
TEST_P(RoundVerdict, OtherThanGoesOnEndsTheGameOnce) {
  const int v = GetParam();
  const std::string ended = "endGame" + std::to_string(v);
  OpenAndPlayOne();
  verdict = v;
  Run(5.f);
  EXPECT_EQ(log.back(), ended);
  EXPECT_EQ(times[ended].size(), 1u);
  EXPECT_TRUE(times["touchOn"].empty());
  EXPECT_TRUE(times["startHint"].empty());
  EXPECT_EQ(GameState::GetInstance()->JudgeResult, v);
  round->Eliminate({piece});
  Run(5.f);
  EXPECT_EQ(times[ended].size(), 1u);
  EXPECT_EQ(round->GetState(), CtrlGameplay::State::Ended);
}
INSTANTIATE_TEST_SUITE_P(Verdicts, RoundVerdict, ::testing::Values(GameState::kWon, GameState::kLost));

TEST_F(RoundChain, StepsNeverGoBelowZeroAndASkippedTurnCostsNothing) {
  round->Start();
  Run(3.f);
  piece = MakePiece("EliminationRed");
  scene->addChild(piece);
  // Must come before the connection it is meant for, because the step is taken off inside
  // Eliminate.
  round->SkipThisTurnCountdown();
  round->Eliminate({piece});
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 5);
  Run(5.f);
  GameState::GetInstance()->StepsLeft = 0;
  round->Eliminate({piece});
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 0);
}

// What one level's pieces were doing must not go on in the next level.
TEST_F(RoundChain, PooledPiecesStopWhenTheNextLevelStarts) {
  // Two pieces from the pool cover two situations: one still hangs in the running scene, the other
  // has been taken out of it with its action intact.
  Entity* pooled = EntityCache::GetInstance()->GetEntity("EliminationRed");
  ASSERT_NE(pooled, nullptr);
  scene->addChild(pooled);
  pooled->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 90.f)));
  int ticks = 0;
  pooled->schedule([&ticks](float) { ++ticks; }, "Tick");
  Entity* parked = EntityCache::GetInstance()->GetEntity("EliminationBlue");
  ASSERT_NE(parked, nullptr);
  scene->addChild(parked);
  parked->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 90.f)));
  // Parked outside the scene without cleanup, as culled or held pieces are.
  parked->removeFromParent(false);
  EXPECT_TRUE(parked->IsInUse());

  // The next level's round controller, while this level's scene still runs.
  CtrlGameplay* next = CtrlGameplay::create();
  ASSERT_NE(next, nullptr);
  for (Entity* e : {pooled, parked}) {
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(e->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(e->IsInUse());
  }
  EXPECT_FALSE(pooled->isScheduled("Tick"));
  // Back in the running scene, a schedule that had merely been paused would tick again, so this
  // shows that it was removed.
  scene->addChild(pooled);
  Run(0.5f);
  EXPECT_EQ(ticks, 0);
  // The pool hands them out again.
  EXPECT_EQ(EntityCache::GetInstance()->GetEntity("EliminationBlue"), parked);
}

// The reach is asked for in two ways, as a prediction from cells and by playing the pieces, and
// both must equal what the live board model gives for the bomb's cell, in the same order.
TEST_F(RoundChain, TheConnectionsReachIsTheExplosionOfItsEndAndIsWhatExplodes) {
  ASSERT_TRUE(TileForm::GetInstance()->Load(QM_FIXTURES_DIR "/entity/forms.tmx"));
  engine::AutoreleasePool::getInstance()->clear();  // the map itself is not kept
  // Five columns by 16 rows make the 80 cells. The bomb at (2, 14) has at least one cell on every
  // side, so the board's edge does not touch its direct neighbours.
  MapData::GetInstance()->Reset(5, 16, std::vector<int>(80, MapCell::kPlaceable));
  // These pieces have no parent to keep them, so the references here hold them until the test
  // ends.
  std::vector<engine::RefPtr<Entity>> pieces;
  for (int x = 0; x < 3; ++x) {
    Entity* e = Entity::create();
    e->AddComponent(std::make_shared<ComCellAssociation>());
    e->AddComponent(std::make_shared<ComAdditionalData>());
    e->GetComponent<ComCellAssociation>()->AssociateCoord(engine::Vec2(float(x), 14.f));
    pieces.emplace_back(e);
  }
  Entity* bomb = pieces[2].get();
  bomb->GetComponent<ComAdditionalData>()->texts["IsBomb"] = "True";
  auto forms = std::make_shared<ComForms>();
  forms->formNames = {"Plus"};
  bomb->AddComponent(forms);
  const std::vector<engine::Vec2> expected = BoardModelLive::ExplosionAt({2, 14}).cells;
  ASSERT_EQ(expected.size(), 5u);
  // The prediction's question: the reach of the connection, cells in order.
  EXPECT_EQ(round->ComputeConnectionScope({{0, 14}, {1, 14}, {2, 14}}), expected);
  EXPECT_TRUE(round->ComputeConnectionScope({{2, 14}, {1, 14}}).empty()) << "only the end explodes";
  EXPECT_TRUE(round->ComputeConnectionScope({}).empty());
  // A played connection hands the explosion of its end to the explosion.
  round->Start();
  Run(3.f);
  ASSERT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
  // The scope is ready as soon as Eliminate returns, before any frame and before the explode part
  // is called.
  round->Eliminate({pieces[0].get(), pieces[1].get(), bomb});
  EXPECT_EQ(round->GetExploding()->GetScope(), expected);
  // Shapes and board are singletons, so they are emptied here for the tests that follow.
  TileForm::GetInstance()->Clear();
  MapData::GetInstance()->Reset(0, 0);
  engine::TextureCache::getInstance()->removeUnusedTextures();
}

}  // namespace
