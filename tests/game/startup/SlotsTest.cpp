// The seams every module declares, and the installs that fill them: after
// either way of starting (the loading screen, the runner's load at once)
// every seam a start-up install owns is live, and a level started through
// the launcher runs on the real round, HUD, windows and tracker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/AppSlots.h"
#include "app/SceneTransition.h"
#include "board/BoardSlots.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "console/ConsoleHooks.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/FactoryHooks.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "gameplay/SceneGameplay.h"
#include "growth/GrowthSlots.h"
#include "hud/LevelWindows.h"
#include "hud/UiGame.h"
#include "outcome/OutcomeSlots.h"
#include "startup/AppEntry.h"
#include "startup/GameInstall.h"
#include "startup/StartupDriver.h"
#include "worldmap/WorldMapSlots.h"

namespace fs = std::filesystem;

namespace {
// Every slot a start-up install fills, back to empty; the load stays, as
// it is plugged in when the library loads.
void EmptyInstalledSlots() {
  SceneNavigator::Get().Reset();
  GameplaySlots& gameplay = GameplaySlots::Get();
  gameplay.Reset();
  gameplay.makeUi = nullptr;
  gameplay.makeGuide = nullptr;
  OutcomeSlots::Get().makePresenter = nullptr;
  BoardSlots::Get().launchLevel = nullptr;
  FactoryHooks::Clear();
  EntitySound::SetPlayer(nullptr);
  ConsoleHooks::Get().Reset();
  GrowthSlots::Get().makeGuide = nullptr;
  WorldMapSlots::Get().makeGuide = nullptr;
}

class Slots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qm_slots_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    EmptyInstalledSlots();
  }
  void TearDown() override {
    GameplaySlots::Get().inputOpened = nullptr;
    SceneTransition::Reset();
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(Slots, EachSlotIsDeclaredOnceAndNamesItsOneWriter) {
  const std::set<std::string> installers = {"startup", "outcome", "hud", "rewards", "growth",
                                            "worldmap", "guide",  "gameplay", "runner"};
  std::set<std::string> seen;
  for (const SlotState& slot : ListSlots()) {
    EXPECT_TRUE(seen.insert(slot.module + "." + slot.name).second) << slot.module << "." << slot.name;
    EXPECT_EQ(installers.count(slot.installer), 1u) << slot.module << "." << slot.name << " <- " << slot.installer;
  }
  EXPECT_GE(seen.size(), 20u);
  // The load is the one slot filled before any install runs.
  EXPECT_TRUE(static_cast<bool>(AppSlots::Get().loadGame));
}

TEST_F(Slots, TheRunnersLoadLeavesNoStartUpSlotEmpty) {
  ASSERT_FALSE(MissingSlots().empty()) << "the fixture empties them first";
  std::string error;
  ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
  EXPECT_EQ(MissingSlots(), std::vector<std::string>{}) << DescribeSlots();
  // Installing again writes the same slots, it does not stack anything.
  const size_t count = ListSlots().size();
  InstallGame();
  EXPECT_EQ(ListSlots().size(), count);
  EXPECT_EQ(MissingSlots(), std::vector<std::string>{});
}

TEST_F(Slots, TheLoadingScreenLeavesNoStartUpSlotEmpty) {
  ASSERT_FALSE(MissingSlots().empty());
  std::string why;
  ASSERT_TRUE(StartupDriver::Launch(QM_CONTENT_DIR, dir_.string(), 1, why)) << why;
  ASSERT_TRUE(StartupDriver::WaitForStartPrompt(1.f / 60.f, 30.0)) << "the start prompt never came";
  EXPECT_EQ(MissingSlots(), std::vector<std::string>{}) << DescribeSlots();
  QuillmereAppExit();
}

TEST_F(Slots, ALaunchedLevelRunsOnTheInstalledPieces) {
  std::string error;
  ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
  engine::LogCapture quiet;
  bool checked = false;
  GameplaySlots::Get().inputOpened = [&] {
    if (checked) return;
    checked = true;
    auto* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    ASSERT_NE(round, nullptr);
    // The round slot names the running round itself, nothing stands in front.
    EXPECT_EQ(GameplaySlots::Get().round, static_cast<RoundLink*>(round));
    auto* scene = InstanceGlobalAccess<SceneGameplay>::GetInstance();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<UiGame*>(scene->GetUi()), nullptr) << "the HUD's interface, not the placeholder";
    EXPECT_NE(LevelWindows::Current(), nullptr) << "the game end presents through the level windows";
    // What the connection collects reaches the level's targets.
    GameState* level = GameState::GetInstance();
    Entity* diamond = EntityCache::GetInstance()->GetEntity("Diamond");
    ASSERT_NE(diamond, nullptr);
    const int before = level->Collected["Diamond"];
    const int obtained = level->DiamondsObtained;
    GameplaySlots::Get().Collect(diamond);
    EXPECT_EQ(level->Collected["Diamond"], before + 1);
    EXPECT_EQ(level->DiamondsObtained, obtained + 1);
  };
  RoundSimulator::RunLevel("1", "greedy", 3, RoundSimulator::kFrameSeconds, 5.0);
  EXPECT_TRUE(checked) << "the level never waited for input";
}

}  // namespace
