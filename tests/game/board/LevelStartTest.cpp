// Level configuration and start: the level state from the Level table, the
// energy paid for a start and the hand-over to the level scene.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "board/ConfiguratorLevelData.h"
#include "board/GameState.h"
#include "board/BoardSlots.h"
#include "board/LevelSceneLauncher.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "player/EnergyUnlimited.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

namespace {

// A fixed time for the game clock, so that a stored start time can be compared exactly.
constexpr int64_t kNow = 1766491200;

// Builds a table row with both map names filled in. Names and values are taken as given, so their
// lengths may differ.
CiLevel Row(const std::string& id, std::vector<std::string> names, std::vector<int> values, int steps = 20,
            int cost = 5) {
  CiLevel row;
  row.Id = id;
  row.MapFileName = "board.tmx";
  row.SceneMapFileName = "stage.tmx";
  row.Steps = steps;
  row.TargetNames = std::move(names);
  row.TargetValues = std::move(values);
  row.ActionPoints = cost;
  return row;
}

// Puts two known levels into the level table and records launches in a list instead of opening a
// scene, so a test can count the starts that went through.
class LevelStartTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Set after the base SetUp; the base TearDown returns the clock to the system time.
    GameClock::SetNow(kNow);
    auto& table = *TableLevel::GetInstance();
    // Three names against two values: the "Enemy" target has no value of its own, and the padding
    // test depends on this gap.
    table["1"] = Row("1", {"EliminationRed", "EliminationGreen", "Enemy"}, {10, 12});
    table["2"] = Row("2", {"Diamond"}, {3}, 30, 8);
    BoardSlots::Get().launchLevel = [this](const std::string& id) { launched.push_back(id); };
  }
  void TearDown() override {
    // The hook captures this test object and sits in a global slot, so it has to go before the
    // object does. The unlimited time and general settings below are global as well and are put
    // back for the next test.
    BoardSlots::Get().launchLevel = nullptr;
    Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(0);
    *Singleton<CfgGeneral>::GetInstance() = CiGeneral();
    LevelTest::TearDown();
  }
  std::vector<std::string> launched;
};

TEST_F(LevelStartTest, ConfigLevelPadsTheCopiedTargetsAndLeavesTheTableAlone) {
  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("1"));
  GameState* state = GameState::GetInstance();
  EXPECT_EQ(state->Id, "1");
  EXPECT_EQ(state->StepsLeft, 20);
  EXPECT_EQ(state->JudgeResult, GameState::kGoesOn);
  // The target without a value is padded with 0, in the map as well as in the value list.
  EXPECT_EQ(state->Targets, (std::map<std::string, int>{{"EliminationRed", 10}, {"EliminationGreen", 12}, {"Enemy", 0}}));
  EXPECT_EQ(state->TargetValues, (std::vector<int>{10, 12, 0}));
  // The shared row keeps what the file said; configuring again pads nothing twice.
  EXPECT_EQ(TableLevel::GetInstance()->Find("1")->TargetValues, (std::vector<int>{10, 12}));
  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("1"));
  EXPECT_EQ(state->TargetValues, (std::vector<int>{10, 12, 0}));
}

TEST_F(LevelStartTest, ASecondLevelKeepsNothingOfTheFirst) {
  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("1"));
  GameState* state = GameState::GetInstance();
  // Spoils the state with values that differ from a fresh one, so that whatever the second
  // ConfigLevel fails to reset shows up below.
  state->StepsLeft = 3;
  state->WaveIndex = 2;
  state->JudgeResult = GameState::kWon;
  state->Collected["EliminationRed"] = 9;
  state->Targets["EliminationRed"] = 1;
  state->FirstWin = false;
  state->GoldObtained = 50;
  state->DiamondsObtained = 2;
  state->LotteryChancesObtained = 1;
  state->GrowthMaterial1Obtained = 4;
  state->GrowthMaterial2Obtained = 5;

  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("2"));
  EXPECT_EQ(state->Id, "2");
  EXPECT_EQ(state->StepsLeft, 30);
  EXPECT_EQ(state->WaveIndex, 0);
  EXPECT_EQ(state->JudgeResult, GameState::kGoesOn);
  EXPECT_TRUE(state->Collected.empty());
  // Compared as a whole map: a leftover "EliminationRed" from level "1" would fail here.
  EXPECT_EQ(state->Targets, (std::map<std::string, int>{{"Diamond", 3}}));
  EXPECT_TRUE(state->FirstWin);
  // Five counters checked as one sum; had they been kept, it would be 50 + 2 + 1 + 4 + 5 = 62.
  EXPECT_EQ(state->GoldObtained + state->DiamondsObtained + state->LotteryChancesObtained +
                state->GrowthMaterial1Obtained + state->GrowthMaterial2Obtained,
            0);
}

TEST_F(LevelStartTest, AMissingLevelRowIsADataErrorAndLeavesAResetState) {
  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("1"));
  // Created before the call, so that the message logged during it is captured.
  engine::LogCapture log;
  EXPECT_FALSE(ConfiguratorLevelData::ConfigLevel("99"));
  EXPECT_FALSE(log.messages("data").empty());
  // The reset comes even though the row is missing: the id and targets of level "1" are gone, not
  // left standing.
  EXPECT_TRUE(GameState::GetInstance()->Id.empty());
  EXPECT_TRUE(GameState::GetInstance()->Targets.empty());
  EXPECT_FALSE(ConfiguratorLevelData::StartLevel("99"));
  EXPECT_TRUE(launched.empty());
}

// The first four flags set up the start, the last two fields are the expected outcome. The table
// below runs through the sixteen combinations of the four flags.
struct StartCase {
  bool full;
  bool limited;
  bool unlimitedLeft;
  bool costAbove;
  bool starts;
  int energyAfter;
};

// Adds the parameter through WithParamInterface, since LevelStartTest already brings the
// ::testing::Test base and a second one would make it ambiguous.
class LevelStartTableTest : public LevelStartTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTableTest, EnergyAndStartTime) {
  const StartCase c = GetParam();
  UserData* user = Singleton<UserData>::GetInstance();
  user->SetEnergyMax(10);
  // Level "1" costs 5: energy 10 or 7 is above it, 3 (or 10 with a cost of 12) is not.
  const int energy = c.full ? 10 : (c.costAbove ? 3 : 7);
  user->SetEnergy(energy);
  (*TableLevel::GetInstance())["1"].ActionPoints = (c.full && c.costAbove) ? 12 : 5;
  Singleton<CfgGeneral>::GetInstance()->ActionPointsLimit = c.limited;
  EnergyUnlimited* unlimited = Singleton<EnergyUnlimited>::GetInstance();
  // The unlimited time is counted from the fixed clock, so 600 seconds are still left when the
  // level starts.
  unlimited->SetTime(kNow);
  unlimited->SetLeftSeconds(c.unlimitedLeft ? 600 : 0);
  // Stores 0 beforehand. Reading falls back to -1, so a 0 read later means that the setting exists
  // and the start left it alone.
  PlayerSupport::StoreSetting("CURR_START_TIME", 0);

  EXPECT_EQ(ConfiguratorLevelData::StartLevel("1"), c.starts);
  // Unlimited time costs no energy. Without the limit, energy may go below zero: 10 - 12 and 3 - 5
  // both give -2. A start is refused just when the limit is on, no unlimited time is left and the
  // cost is above the energy.
  EXPECT_EQ(user->GetEnergy(), c.energyAfter);
  // The start time depends on full energy alone, not on the start going through: the refused case
  // with energy 10 and cost 12 still stores it.
  EXPECT_EQ(PlayerSupport::ReadSetting("CURR_START_TIME", -1), c.full ? kNow : 0);
  EXPECT_EQ(launched.size(), c.starts ? 1u : 0u);
  // The level state is configured even when the start is refused.
  EXPECT_EQ(GameState::GetInstance()->Id, "1");
}

// full, limited, unlimited left, cost above energy -> starts, energy after.
INSTANTIATE_TEST_SUITE_P(Cases, LevelStartTableTest,
                         ::testing::Values(StartCase{true, false, false, false, true, 5},
                                           StartCase{true, true, false, false, true, 5},
                                           StartCase{true, false, true, false, true, 10},
                                           StartCase{true, true, true, false, true, 10},
                                           StartCase{true, false, false, true, true, -2},
                                           StartCase{true, true, false, true, false, 10},
                                           StartCase{true, false, true, true, true, 10},
                                           StartCase{true, true, true, true, true, 10},
                                           StartCase{false, false, false, false, true, 2},
                                           StartCase{false, true, false, false, true, 2},
                                           StartCase{false, false, true, false, true, 7},
                                           StartCase{false, true, true, false, true, 7},
                                           StartCase{false, false, false, true, true, -2},
                                           StartCase{false, true, false, true, false, 3},
                                           StartCase{false, false, true, true, true, 3},
                                           StartCase{false, true, true, true, true, 3}));

TEST_F(LevelStartTest, WithoutALevelSceneTheStartShowsAnEmptyLevelScene) {
  // Removes the fixture's hook, so the start takes the default path to a scene of its own.
  BoardSlots::Get().launchLevel = nullptr;
  RunScene();
  UserData* user = Singleton<UserData>::GetInstance();
  user->SetEnergyMax(10);
  user->SetEnergy(10);
  Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(0);
  ASSERT_TRUE(ConfiguratorLevelData::StartLevel("2"));
  // Runs one frame before looking, so that a scene change waiting for the main loop has taken
  // place.
  Frames(1);
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getName(), LevelSceneLauncher::DefaultSceneName());
  // Level "2" costs 8, so 10 - 8 = 2 is left.
  EXPECT_EQ(user->GetEnergy(), 2);
}

}  // namespace
