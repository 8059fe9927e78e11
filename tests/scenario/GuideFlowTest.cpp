// The lessons outside the levels on the sample content, as a player meets
// them: at level 7 the map talks about the heroes and lets only the role
// button be pressed; the growth scene then leads through the red button,
// the first red hero and its upgrade button. Each runs once per profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "app/UiBaseWindow.h"
#include "common/GuideSwitch.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "gameplay/RoundSimulator.h"
#include "growth/SceneRoleGrowth.h"
#include "guide/LyrRoleGrowthGuide.h"
#include "guide/LyrWorldMapGuide.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/OutcomeSlots.h"
#include "player/UserData.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiLevelStart.h"
#include "worldmap/WorldMapDriver.h"
#include "worldmap/WorldMapInstall.h"
#include "worldmap/WorldMapSetup.h"

namespace {
constexpr float kFrame = 0.1f;

class GuideFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qm_guideflow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    GuideSwitch::SetOn(true);
    // The profile object outlives its file between tests of one process.
    UserData* user = Singleton<UserData>::GetInstance();
    UserData::KvMap kvs = user->GetKvs();
    kvs.erase("GuideWorldMapRole");
    kvs.erase("GuideRoleGrowup");
    user->SetKvs(kvs);
    InstallWorldMap();
    UiTrace::ClearHistory();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    SceneNavigator::Get().Reset();
    OutcomeSlots::Get().makePresenter = nullptr;
    GuideSwitch::SetOn(true);
    std::filesystem::remove_all(dir_);
  }
  static bool Opened(const std::string& name) {
    auto h = UiTrace::History();
    return std::find(h.begin(), h.end(), name) != h.end();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
  }
  // A fresh profile's first map shows the daily reward: claimed and gone.
  static void ClaimDailyReward() {
    if (UiDriver::Tap("btnGet")) Frames(10);
    if (UiDriver::Tap("btnClose")) Frames(10);
  }
  static LyrWorldMapGuide* MapGuide() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene != nullptr ? dynamic_cast<LyrWorldMapGuide*>(scene->getChildByName("LyrWorldMapGuide")) : nullptr;
  }
  static LyrRoleGrowthGuide* GrowthGuide() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene != nullptr ? dynamic_cast<LyrRoleGrowthGuide*>(scene->getChildByName("LyrRoleGrowthGuide")) : nullptr;
  }
  std::filesystem::path dir_;
};

TEST_F(GuideFlow, LevelSevenLeadsFromTheMapToTheFirstUpgradeOnce) {
  engine::LogCapture quiet;
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetCurrentLevel("7");
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  Frames(5);
  LyrWorldMapGuide* guide = MapGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(Opened("LyrWorldMapGuide"));
  EXPECT_TRUE(Opened("UiNarration"));
  engine::Node* role = UiDriver::Find("btnPlayerRole");
  ASSERT_NE(role, nullptr);  // shown at level 7
  EXPECT_EQ(UiDriver::Find("btnLottery"), nullptr);
  EXPECT_EQ(profile->GetKvs().at("GuideWorldMapRole"), "True");

  // The narration away; the lesson waits behind the daily reward, whose
  // buttons still work, then the spotlight comes up.
  ASSERT_TRUE(UiDriver::Tap("ClickRegion"));
  Frames(5);
  ClaimDailyReward();
  Frames(2);
  EXPECT_TRUE(guide->IsSpotlightShown());
  // A tap beside the button does nothing.
  UiDriver::TapAt({360, 640});
  Frames(5);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), SceneWorldMap::GetInstance());
  EXPECT_FALSE(SceneWorldMap::GetInstance()->GetTouchWorldMap()->GetLevelStart().GetRoot()->isVisible());

  EXPECT_TRUE(guide->PassesTouch(UiDriver::CentreOf(role)));
  ASSERT_TRUE(UiDriver::Tap("btnPlayerRole"));
  Frames(10);
  ASSERT_TRUE(Opened("SceneRoleGrowth"));
  LyrRoleGrowthGuide* growth = GrowthGuide();
  ASSERT_NE(growth, nullptr);
  EXPECT_EQ(profile->GetKvs().at("GuideRoleGrowup"), "True");
  for (int step = 0; step < 3; ++step) {
    Frames(10);  // the step's delay
    ASSERT_EQ(growth->GetAllowedCircles().size(), 1u) << step;
    if (step == 2) {
      // The upgrade step talks first: the touch only closes the box.
      ASSERT_TRUE(growth->IsNarrationShown());
      UiDriver::TapAt({20, 20});
      Frames(10);
      EXPECT_FALSE(growth->IsNarrationShown());
    }
    UiDriver::TapAt(growth->GetAllowedCircles()[0].centre);
    Frames(3);
  }
  EXPECT_TRUE(growth->IsOver());
  EXPECT_FALSE(growth->GetSpotlight().GetOverlay()->isVisible());

  // Back on the map the lesson does not come again.
  UiTrace::ClearHistory();
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  Frames(5);
  EXPECT_FALSE(Opened("UiNarration"));
  ASSERT_NE(MapGuide(), nullptr);
  EXPECT_FALSE(MapGuide()->IsSpotlightShown());
}

TEST_F(GuideFlow, AWindowAboveTheMapGetsItsTouchesWhileTheLessonWaits) {
  engine::LogCapture quiet;
  Singleton<UserData>::GetInstance()->SetCurrentLevel("7");
  ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
  ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  Frames(5);
  ASSERT_TRUE(UiDriver::Tap("ClickRegion"));
  Frames(5);
  ClaimDailyReward();
  LyrWorldMapGuide* guide = MapGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(guide->PassesTouch({20, 20}));
  bool popup = true;
  LyrWorldMapGuide::SetPopupCheck([&popup] { return popup; });
  EXPECT_TRUE(guide->PassesTouch({20, 20}));
  Frames(1);
  EXPECT_FALSE(guide->IsSpotlightShown());
  popup = false;
  Frames(1);
  EXPECT_TRUE(guide->IsSpotlightShown());
  EXPECT_FALSE(guide->PassesTouch({20, 20}));
  LyrWorldMapGuide::SetPopupCheck(nullptr);
}
}  // namespace
