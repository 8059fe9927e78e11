// Sample level "1" played headless with the outcome attached: the judge
// ends it, the win is settled into rewards and the profile moves on; a
// replay of a passed level is not settled again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SceneTransition.h"
#include "board/BoardSlots.h"
#include "board/GameState.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "entity/EffectHelper.h"
#include "entity/EntityCache.h"
#include "entity/FactoryHooks.h"
#include "entity/RoleCache.h"
#include "gameplay/GameplaySlots.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"
#include "gameplay/SceneGameplay.h"
#include "outcome/GameOutcome.h"
#include "player/UserData.h"

namespace {

// Prepares the whole game from the content directory and replaces the level launch, so that
// RunLevel opens scenes built by GameOutcome. The hooks and caches are shared by the process, so
// TearDown has to clear them for later tests.
class LevelOneOutcome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // saves.
    dir_ = std::filesystem::temp_directory_path() / ("qm_outcome_sim_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    // A failed EXPECT does not stop the test, so the result is kept in ready_ and the test body
    // asserts it before playing.
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    EXPECT_TRUE(ready_) << error;
    // Levels start with the outcome attached, without the HUD's windows.
    BoardSlots::Get().launchLevel = [](const std::string&) {
      SceneTransition::TransitTo([]() -> engine::Scene* { return GameOutcome::CreateLevelScene(); });
    };
    GameplaySlots::Get().levelClosed = GameOutcome::IsLevelClosed;
  }
  void TearDown() override {
    // The slots outlive the fixture, so they are emptied before the caches and the director are
    // taken down.
    GameplaySlots::Get().levelClosed = nullptr;
    BoardSlots::Get().launchLevel = nullptr;
    GameplaySlots::Get().Reset();
    FactoryHooks::Clear();
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    // The director and the autorelease pool come after the caches, so references those held are
    // dropped first.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  bool ready_ = false;
};

// Plays the same level twice with the same seed. The first run is a first win and is settled; the
// second finds level 1 among the passed ones and must leave rewards and profile alone.
TEST_F(LevelOneOutcome, AWinIsSettledAndAdvancesTheProfileOnce) {
  ASSERT_TRUE(ready_);
  engine::LogCapture quiet;
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetPassedLevels({});
  profile->SetCurrentLevel("1");
  // Without this setting the replay would be settled as well.
  Singleton<CfgGeneral>::GetInstance()->NotSettleOnPassedLevel = true;

  SimRunResult first = RoundSimulator::RunLevel("1", "greedy", 7);
  ASSERT_EQ(first.outcome, "win") << first.detail;
  const GameState* level = GameState::GetInstance();
  // StepsLeft cannot be used here, as the settlement has already brought it to zero. The number is
  // rebuilt from the allowance: 20 steps with 14 used, for instance, would leave 6 and require 6
  // materials.
  const int stepsLeftAtWin = level->Steps - first.stepsUsed;
  // Guards the next check, which would also hold without any settlement if no step were left.
  EXPECT_GT(stepsLeftAtWin, 0);
  EXPECT_EQ(level->GrowthMaterial1Obtained, stepsLeftAtWin) << "every step left became one growth material";
  EXPECT_EQ(level->StepsLeft, 0);
  EXPECT_TRUE(level->FirstWin);
  EXPECT_EQ(profile->GetCurrentLevel(), "2");
  EXPECT_EQ(profile->GetPassedLevels().count("1"), 1u);

  // The second run writes to the same GameState, so level now shows the replay's values.
  SimRunResult replay = RoundSimulator::RunLevel("1", "greedy", 7);
  ASSERT_EQ(replay.outcome, "win") << replay.detail;
  EXPECT_FALSE(level->FirstWin);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 0) << "a passed level is not settled again";
  EXPECT_EQ(replay.stepsUsed, first.stepsUsed) << "the same seed plays the same game";
  EXPECT_EQ(profile->GetCurrentLevel(), "2");
}

}  // namespace
