// The world map on the sample content, driven by taps as a player would:
// the map opens on the current level, a tap on its node opens the
// level-start window, its start button enters the level and spends the
// energy, the level's end comes back to the map and the avatar hops on to
// the next node. A refused start keeps the team and says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/OutcomeSlots.h"
#include "outcome/GameOutcome.h"
#include "player/UserData.h"
#include "worldmap/PlayerMapAvatar.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelNode.h"
#include "worldmap/UiLevelStart.h"
#include "worldmap/WorldMapDriver.h"
#include "worldmap/WorldMapKeyboard.h"
#include "worldmap/WorldMapInstall.h"
#include "worldmap/WorldMapSetup.h"

namespace {
constexpr float kFrame = 0.25f;

class WorldMapFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qm_wmflow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    GameplaySlots::Get().levelClosed = GameOutcome::IsLevelClosed;
    InstallWorldMap();
    TouchWorldMap::LevelIdBefore().clear();
    UiTrace::ClearHistory();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    SceneNavigator::Get().Reset();
    OutcomeSlots::Get().makePresenter = nullptr;
    GameplaySlots::Get().levelClosed = nullptr;
    std::filesystem::remove_all(dir_);
  }
  static bool Opened(const std::string& name) {
    auto h = UiTrace::History();
    return std::find(h.begin(), h.end(), name) != h.end();
  }
  static TouchWorldMap* Map() { return SceneWorldMap::GetInstance()->GetTouchWorldMap(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
  }
  std::filesystem::path dir_;
};

TEST_F(WorldMapFlow, MapNodeStartLevelAndBackWithTheAvatarMoved) {
  engine::LogCapture quiet;
  UserData* profile = Singleton<UserData>::GetInstance();
  ASSERT_EQ(profile->GetCurrentLevel(), "1");
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  EXPECT_TRUE(Opened("SceneWorldMap"));
  const UiLevelNode::LevelInfo* one = Map()->GetLevelNodes().GetLevelInfo("1");
  const UiLevelNode::LevelInfo* two = Map()->GetLevelNodes().GetLevelInfo("2");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Every sample level has its node, in order; the current one is marked.
  EXPECT_EQ(Map()->GetLevelNodes().GetLevelInfos().size(), 30u);
  EXPECT_TRUE(one->current->isVisible());
  EXPECT_FALSE(one->nonpassed->isVisible());
  EXPECT_TRUE(two->nonpassed->isVisible());
  engine::Node* avatar = Map()->GetAvatar().GetNode();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->getPosition(), one->node->getPosition());

  // A drag over the node is a scroll: nothing opens.
  const engine::Vec2 at = UiDriver::CentreOf(one->panel.get());
  UiDriver::Drag({at, at + engine::Vec2(0, 30), at + engine::Vec2(0, 60)});
  Frames(2);
  EXPECT_FALSE(Map()->GetLevelStart().GetRoot()->isVisible());

  const int energy = profile->GetEnergy();
  SimRunResult r = RoundSimulator::RunStartedBy(
      [] {
        std::string why;
        const bool entered = WorldMapDriver::EnterLevel("1", kFrame, why);
        EXPECT_TRUE(entered) << why;
        EXPECT_TRUE(Opened("UiLevelStart"));
        return entered;
      },
      "greedy", 1, kFrame, 3600.0, false, false);
  ASSERT_EQ(r.outcome, "win") << r.detail;
  // The runner tops the energy up to 1000; the start spent the level's cost.
  EXPECT_EQ(profile->GetEnergy(), 1000 - 5);
  (void)energy;
  EXPECT_EQ(TouchWorldMap::LevelIdBefore(), "1");

  // The win window's exit comes back to the map; the avatar hops from 1 to 2.
  // The win window's exit leads through the lottery: its exit shows once
  // the won chance is spent on a box.
  for (int i = 0, box = 1; i < 60 && engine::Director::getInstance()->getRunningScene() != SceneWorldMap::GetInstance(); ++i) {
    if (!UiDriver::Tap("btnExit") && box <= 9) UiDriver::Tap(std::to_string(box++));
    Frames(4);
  }
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame)) << ::testing::PrintToString(UiTrace::History());
  EXPECT_EQ(profile->GetCurrentLevel(), "2");
  auto history = UiTrace::History();
  EXPECT_EQ(std::count(history.begin(), history.end(), std::string("SceneWorldMap")), 2);
  const UiLevelNode::LevelInfo* newTwo = Map()->GetLevelNodes().GetLevelInfo("2");
  const UiLevelNode::LevelInfo* newOne = Map()->GetLevelNodes().GetLevelInfo("1");
  EXPECT_EQ(Map()->GetAvatar().GetNode()->getPosition(), newTwo->node->getPosition());
  EXPECT_TRUE(newOne->passed->isVisible());
  EXPECT_TRUE(newTwo->current->isVisible());
  EXPECT_EQ(Map()->GetLevelNodes().GetIndicator()->getParent(), newTwo->node.get());
  // No lottery exit: the window stays closed after the hop.
  EXPECT_FALSE(Map()->GetLevelStart().GetRoot()->isVisible());
}

TEST_F(WorldMapFlow, ARefusedStartKeepsTheTeamAndSaysWhy) {
  engine::LogCapture quiet;
  UserData* profile = Singleton<UserData>::GetInstance();
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  // The whole owned team was picked last time.
  UserData::IdSet owned;
  for (auto& [id, role] : profile->GetOwnedRoles()) owned.insert(id);
  profile->SetSelectedRoleNames(owned);
  Map()->GetLevelStart().Refresh();
  const UserData::IdSet team = profile->GetSelectedRoleNames();
  ASSERT_FALSE(team.empty());
  const UiLevelNode::LevelInfo* one = Map()->GetLevelNodes().GetLevelInfo("1");
  UiDriver::TapNode(one->panel.get());
  Frames(3);
  UiLevelStart& start = Map()->GetLevelStart();
  ASSERT_TRUE(start.GetRoot()->isVisible());
  // Pages in the colours' own order, each colour's roles then the empty page.
  for (const std::string& colour : UiLevelStart::Colours()) {
    auto roles = start.GetPageRoles(colour);
    ASSERT_GE(roles.size(), 2u) << colour;
    EXPECT_EQ(roles.back(), "") << colour;
  }
  EXPECT_EQ(start.GetChosenRoles().size(), team.size());
  // The red role stays home this time.
  start.GetPageView("Red")->scrollToPage(static_cast<long>(start.GetPageRoles("Red").size()) - 1);
  ASSERT_EQ(start.GetChosenRoles().size(), team.size() - 1);

  const bool limit = Singleton<CfgGeneral>::GetInstance()->ActionPointsLimit;
  Singleton<CfgGeneral>::GetInstance()->ActionPointsLimit = true;
  profile->SetEnergy(0);
  EXPECT_EQ(start.Start(), UiLevelStart::StartResult::NotEnoughEnergy);
  EXPECT_EQ(profile->GetSelectedRoleNames(), team);
  EXPECT_FALSE(start.GetMessage().empty());
  EXPECT_TRUE(start.GetRoot()->isVisible());
  EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);

  // Nothing chosen: no start, nothing spent.
  profile->SetEnergy(30);
  for (const std::string& colour : UiLevelStart::Colours())
    start.GetPageView(colour)->scrollToPage(static_cast<long>(start.GetPageRoles(colour).size()) - 1);
  EXPECT_EQ(start.Start(), UiLevelStart::StartResult::NoRole);
  EXPECT_EQ(profile->GetEnergy(), 30);

  // A gated level opened another way is still refused until unlocked.
  ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("9"));
  start.Refresh();
  EXPECT_EQ(start.Start(), UiLevelStart::StartResult::ConditionNotMet);
  EXPECT_FALSE(start.GetMessage().empty());
  Singleton<CfgGeneral>::GetInstance()->ActionPointsLimit = limit;
}

TEST_F(WorldMapFlow, AGatedLevelOpensItsConditionWindowWhichUnlocksItAndMayOutliveNothing) {
  engine::LogCapture quiet;
  CfgGeneral* general = Singleton<CfgGeneral>::GetInstance();
  const bool limit = general->LevelLimit;
  general->LevelLimit = false;  // level 5 is not reached yet
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  Map()->ScrollToLevel("5");
  UiDriver::TapNode(Map()->GetLevelNodes().GetLevelInfo("5")->panel.get());
  Frames(3);
  EXPECT_TRUE(Opened("UiLevelEnterCondition"));
  ASSERT_TRUE(Map()->GetLevelEnterCondition().IsOpen());
  EXPECT_FALSE(Map()->GetLevelStart().GetRoot()->isVisible());
  // Both conditions of level 5 hold for the starting team: the unlock is free.
  const int diamonds = Singleton<UserData>::GetInstance()->GetDiamonds();
  ASSERT_TRUE(UiDriver::Tap("btnUnlock"));
  Frames(3);
  EXPECT_FALSE(Map()->GetLevelEnterCondition().IsOpen());
  EXPECT_EQ(Singleton<UserData>::GetInstance()->GetUnlockedLevels().count("5"), 1u);
  EXPECT_EQ(Singleton<UserData>::GetInstance()->GetDiamonds(), diamonds);
  UiDriver::TapNode(Map()->GetLevelNodes().GetLevelInfo("5")->panel.get());
  Frames(3);
  EXPECT_TRUE(Map()->GetLevelStart().GetRoot()->isVisible());
  // The map going away with a condition window open takes the window along.
  Map()->GetLevelStart().GetRoot()->setVisible(false);
  ConfiguratorLevelData::ConfigLevel("9");
  Map()->GetLevelEnterCondition().Open();
  ASSERT_TRUE(Map()->GetLevelEnterCondition().IsOpen());
  engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>());
  Frames(2);
  EXPECT_EQ(SceneWorldMap::GetInstance(), nullptr);
  general->LevelLimit = limit;
}

TEST_F(WorldMapFlow, TheBackKeyIsIgnoredWhileTheLevelStartIsOpenAndAsksOtherwise) {
  engine::LogCapture quiet;
  int asked = 0;
  WorldMapKeyboard::SetExitWindowMaker([&] {
    ++asked;
    return nullptr;
  });
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  UiDriver::Back();
  EXPECT_EQ(asked, 1);
  UiDriver::TapNode(Map()->GetLevelNodes().GetLevelInfo("1")->panel.get());
  Frames(3);
  UiDriver::Back();
  EXPECT_EQ(asked, 1);
  WorldMapKeyboard::SetExitWindowMaker(nullptr);
}

}  // namespace
