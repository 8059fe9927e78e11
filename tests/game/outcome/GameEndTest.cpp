// The game end: the profile's advance, the settlement switch, the windows
// and what stops when a level is decided.
#include <gtest/gtest.h>

#include <filesystem>

#include "OutcomeFixture.h"
#include "data/TableLevel.h"
#include "engine/FileUtils.h"
#include "gameplay/EliminatingHint.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameEndPresenter.h"
#include "outcome/SettlementWin.h"

namespace {

using outcometest::OutcomeTest;

// The object the fixture resets in SetUp, so each test starts with level 1 current and no passed
// levels.
UserData* Profile() { return Singleton<UserData>::GetInstance(); }

// Checks the advance on its own, without a game end. The fixture has emptied the level table, so
// these rows also show that an empty table does not hold the profile back.
TEST_F(OutcomeTest, IncreaseCurrentLevelTable) {
  struct Case {
    const char* name;
    const char* played;
    UserData::IdSet passed;
    const char* current;
    const char* expected;
  };
  // The current level moves only when the played id is all digits and the next level has not been
  // passed. Playing 7 with 8 already passed leaves 9 current, and replaying 3 leaves 5. The last
  // id exceeds even 64 bits, so it must be turned down and not wrap to some other level.
  const Case cases[] = {
      {"the next level becomes current", "1", {}, "1", "2"},
      {"two digits", "9", {"1", "9"}, "9", "10"},
      {"the next level was passed before", "7", {"7", "8"}, "9", "9"},
      {"a replay of an earlier level", "3", {"1", "2", "3", "4"}, "5", "5"},
      {"the demo level", "Demo", {}, "1", "1"},
      {"an empty id", "", {}, "1", "1"},
      {"letters after digits", "12a", {}, "1", "1"},
      {"a sign", "-3", {}, "1", "1"},
      {"a blank", " 3", {}, "1", "1"},
      {"far too long", "99999999999999999999", {}, "1", "1"},
  };
  for (const auto& c : cases) {
    // Both profile values are set for every row, so an advance in one row cannot influence the
    // next.
    Profile()->SetPassedLevels(c.passed);
    Profile()->SetCurrentLevel(c.current);
    CtrlGameEnd::IncreaseCurrentLevel(c.played);
    EXPECT_EQ(Profile()->GetCurrentLevel(), c.expected) << c.name;
  }
}

TEST_F(OutcomeTest, AfterTheLastLevelTheCurrentLevelStays) {
  // With three rows in the table, level 3 has no successor. Winning 2 moves the profile to 3 and
  // returns true, while winning 3 returns false and changes nothing.
  for (const char* id : {"1", "2", "3"}) (*TableLevel::GetInstance())[id].Id = id;
  Profile()->SetCurrentLevel("2");
  EXPECT_TRUE(CtrlGameEnd::IncreaseCurrentLevel("2"));
  EXPECT_EQ(Profile()->GetCurrentLevel(), "3");
  EXPECT_FALSE(CtrlGameEnd::IncreaseCurrentLevel("3"));
  EXPECT_EQ(Profile()->GetCurrentLevel(), "3");
}

// Settlement is skipped in just one of the four combinations: the setting is on and the win is not
// the first.
TEST(GameEndRule, NotSettleOnPassedLevelTable) {
  struct Case {
    bool setting;
    bool firstWin;
    bool settles;
  };
  const Case cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CtrlGameEnd::ShouldSettle(c.setting, c.firstWin), c.settles)
        << "setting " << c.setting << ", first win " << c.firstWin;
  }
}

// Stands in for the real windows and logs each call by a short name, so tests can compare the
// order of calls as well as their presence.
class Recorder : public GameEndPresenter {
 public:
  void RefreshHud() override { calls.push_back("hud"); }
  void ShowWin() override { calls.push_back("win"); }
  void ShowFail() override { calls.push_back("fail"); }
  void RestoreDemoRoles() override { calls.push_back("demo"); }
  std::vector<std::string> calls;
};

class GameEndTest : public OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    recorder = std::make_shared<Recorder>();
    end = CtrlGameEnd::create();
    root_->addChild(end);
    end->SetPresenter(recorder);
    end->SetTouchSwitch([this](bool on) { touches.push_back(on); });
    SettlementWin::Env& env = end->GetSettlement().GetEnv();
    // Reports the fall as finished at once, so the settlement does not wait for a real board to
    // drop its pieces.
    env.fall = [](SettlementWin::Done done) { done(); };
    env.sky = root_;
    GameState* level = GameState::GetInstance();
    level->Id = "7";
    level->ObtainedLotteryChance = 2;
  }
  void TearDown() override {
    recorder.reset();
    OutcomeTest::TearDown();
  }
  // The verdict has to be in JudgeResult before OnGameEnded runs, because the handler takes the
  // result from the level state and not from an argument.
  void End(int result) {
    GameState::GetInstance()->JudgeResult = result;
    end->OnGameEnded();
  }
  std::shared_ptr<Recorder> recorder;
  CtrlGameEnd* end = nullptr;
  std::vector<bool> touches;
};

// Follows a first win in two stages. Profile, save file, lottery chances and touch switch are
// checked straight after End, with no frame run. The rewards and the window are checked only after
// the settlement has had time to play.
TEST_F(GameEndTest, AFirstWinSettlesAdvancesAndSavesThePassedLevel) {
  GameState* level = GameState::GetInstance();
  level->StepsLeft = 3;
  for (int x = 0; x < 9; ++x) Place("EliminationRed", x, 8);
  // Level 7 is missing from the set, which makes this a first win; 8 is missing too, so the
  // current level may advance to it.
  Profile()->SetPassedLevels({"1", "2", "3", "4", "5", "6"});
  Profile()->SetCurrentLevel("7");
  End(GameState::kWon);
  EXPECT_TRUE(end->GetOutcome().settled);
  EXPECT_TRUE(end->GetOutcome().firstWin);
  EXPECT_TRUE(level->FirstWin);
  EXPECT_EQ(Profile()->GetCurrentLevel(), "8");
  EXPECT_EQ(Profile()->GetPassedLevels().count("7"), 1u);
  EXPECT_EQ(level->LotteryChancesObtained, 2);
  // The writable path is a directory that SetUp emptied, so the file cannot come from an earlier
  // run.
  EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "defualt_user.txt"));
  EXPECT_EQ(touches, std::vector<bool>{false});
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hud", "demo"})) << "the win window waits for the settlement";
  Seconds(6.f);
  EXPECT_EQ(recorder->calls.back(), "win");
  // Each of the three steps left has become one growth material.
  EXPECT_EQ(level->GrowthMaterial1Obtained, 3);
  EXPECT_TRUE(end->GetOutcome().windowShown);
  for (int x = 0; x < 9; ++x) {
    // The settlement may have emptied some cells, so the occupant is tested for null. The cell is
    // released before the entity leaves the tree, since that removal may destroy it.
    if (Entity* e = MapData::GetInstance()->GetCell(x, 8)->occupant) {
      e->GetComponent<ComCellAssociation>()->DisassociateCoord();
      e->removeFromParent();
    }
  }
}

// Level 7 is already passed and the setting is on, so nothing is settled: the five steps stay, no
// material is granted, and "win" follows "hud" and "demo" without a single frame.
TEST_F(GameEndTest, AReplayWithTheSettingOnOpensTheWindowAtOnce) {
  Singleton<CfgGeneral>::GetInstance()->NotSettleOnPassedLevel = true;
  GameState* level = GameState::GetInstance();
  level->StepsLeft = 5;
  Place("EliminationRed", 0, 8);
  Profile()->SetPassedLevels({"5", "6", "7"});
  Profile()->SetCurrentLevel("8");
  End(GameState::kWon);
  EXPECT_FALSE(end->GetOutcome().settled);
  EXPECT_FALSE(level->FirstWin);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hud", "demo", "win"}));
  EXPECT_EQ(Profile()->GetCurrentLevel(), "8");
  EXPECT_EQ(Profile()->GetPassedLevels().count("7"), 1u);
  EXPECT_EQ(level->StepsLeft, 5);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 0);
  // The cell is needed to reach the entity, so the pointer is cleared only after the removal;
  // otherwise the cell would keep pointing at an entity no longer in the scene.
  MapData::GetInstance()->GetCell(0, 8)->occupant->removeFromParent();
  MapData::GetInstance()->GetCell(0, 8)->occupant = nullptr;
}

// Level 7 is not in the passed set, so the win is settled as a first one. Level 8 is, so the
// current level stays at 7.
TEST_F(GameEndTest, WinningSevenWithEightPassedKeepsTheCurrentLevel) {
  Profile()->SetPassedLevels({"1", "2", "3", "4", "5", "6", "8"});
  Profile()->SetCurrentLevel("7");
  End(GameState::kWon);
  Seconds(1.f);
  EXPECT_TRUE(end->GetOutcome().settled);
  EXPECT_EQ(Profile()->GetCurrentLevel(), "7");
  EXPECT_EQ(recorder->calls.back(), "win");
}

// A loss has nothing to settle, so the fail window is expected immediately after "hud" and "demo".
// Touches are still switched off, as after a win.
TEST_F(GameEndTest, ALossOffersStepsAndChangesNoProgress) {
  Profile()->SetCurrentLevel("7");
  End(GameState::kLost);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hud", "demo", "fail"}));
  EXPECT_EQ(Profile()->GetCurrentLevel(), "7");
  EXPECT_TRUE(Profile()->GetPassedLevels().empty());
  EXPECT_EQ(touches, std::vector<bool>{false});
  EXPECT_FALSE(end->GetOutcome().settled);
  EXPECT_EQ(end->GetOutcome().result, GameState::kLost);
}

// Both verdicts go through the same CtrlGameEnd, each with a newly started hint. The assertion
// that it runs first keeps the later check from passing on a hint that never started.
TEST_F(GameEndTest, TheHintStopsWhenTheLevelIsDecided) {
  for (int result : {GameState::kWon, GameState::kLost}) {
    EliminatingHint* hint = EliminatingHint::create();
    root_->addChild(hint);
    hint->Start();
    ASSERT_TRUE(hint->IsRunning());
    End(result);
    EXPECT_FALSE(hint->IsRunning()) << "result " << result;
    hint->removeFromParent();
  }
}

}  // namespace
