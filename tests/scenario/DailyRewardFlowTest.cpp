// The map's reward devices driven by taps as a player would: past level 3
// the daily reward opens by itself, day 1 is claimed, the clock moves a day
// and day 2 is claimed on the next visit; at level 9 the slot machine opens
// once, a push pays its prize and closing it runs the rating check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "common/GameClock.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/TableDailyReward.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/OutcomeSlots.h"
#include "player/EnergyUnlimited.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "rewards/UiSlotMachine.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/UiWorldMap.h"
#include "worldmap/WorldMapDriver.h"
#include "worldmap/WorldMapInstall.h"
#include "worldmap/WorldMapSetup.h"

namespace {
// The step for both the map driver and Seconds, so 1.5 seconds of play are about 45 frames.
constexpr float kFrame = 1.f / 30.f;
constexpr int64_t kNoon = 1749988800;  // 2025-06-15 12:00:00 UTC

// Runs the real map with a clock set by the test and a save folder of its own. The profile values,
// the slot machine's limiter and the energy state are singletons that outlive a test, so SetUp
// replaces them with fresh ones; otherwise a reward claimed in one test would count as claimed in
// the next.
class RewardFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the game is prepared, so whatever reads the date during start-up already sees the
    // test's day.
    GameClock::SetNow(kNoon);
    dir_ = std::filesystem::temp_directory_path() / ("qm_rewardflow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    *Singleton<UserDataKv>::GetInstance() = UserDataKv();
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    *Singleton<UserDataKv>::GetInstance() = UserDataKv();
    *Singleton<TimeLimiterSlotMachine>::GetInstance() = TimeLimiterSlotMachine();
    *Singleton<EnergyUnlimited>::GetInstance() = EnergyUnlimited();
    InstallWorldMap();
    // Count looks at the whole history, so it has to start empty for the expected numbers to hold.
    UiTrace::ClearHistory();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    SceneNavigator::Get().Reset();
    OutcomeSlots::Get().makePresenter = nullptr;
    // Gives the real time back to the tests that follow in the same process.
    GameClock::UseSystem();
    std::filesystem::remove_all(dir_);
  }
  // How often the name stands in the trace since SetUp. The number grows over all visits to the
  // map, so "not opened again" shows as an unchanged count.
  static int Count(const std::string& name) {
    auto h = UiTrace::History();
    return static_cast<int>(std::count(h.begin(), h.end(), name));
  }
  static void Seconds(float s) {
    for (float t = 0; t < s; t += kFrame) engine::Director::getInstance()->mainLoop(kFrame);
  }
  // Opens the map scene anew, which counts as another visit, and runs frames until the map is
  // ready. It returns void because the ASSERT macros need that.
  static void OpenMap() {
    ASSERT_TRUE(WorldMapSetup::OpenWorldMap());
    ASSERT_TRUE(WorldMapDriver::WaitForMap(kFrame));
  }
  std::filesystem::path dir_;
  engine::LogCapture quiet_;
};

TEST_F(RewardFlow, ClaimDayOneThenDayTwoTheNextDay) {
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetCurrentLevel("4");
  // The table's keys count from zero: "0" is day 1 and "1" is day 2.
  const CiDailyReward& one = *TableDailyReward::GetInstance()->Find("0");
  const CiDailyReward& two = *TableDailyReward::GetInstance()->Find("1");
  // The balances before any claim; the later checks add the table's rewards to them, so they hold
  // for other table values too.
  const int gold = profile->GetGolds(), diamonds = profile->GetDiamonds();

  OpenMap();
  Seconds(1.5f);
  ASSERT_EQ(Count("UiDailyReward"), 1) << "it opens by itself past level 3";
  ASSERT_TRUE(UiDriver::Tap("btnGet"));
  Seconds(1.f);
  EXPECT_EQ(profile->GetGolds(), gold + one.Gold);
  EXPECT_EQ(Singleton<UserDataKv>::GetInstance()->GetVal("SignInCount"), "1");
  // Nothing left to claim today: the only buttons are gone.
  EXPECT_EQ(UiDriver::Find("btnGet"), nullptr);
  ASSERT_TRUE(UiDriver::Tap("btnClose"));
  Seconds(1.f);

  // The same day the map does not offer it again; the entry's button can.
  OpenMap();
  Seconds(1.5f);
  // Still the one opening from the first visit.
  EXPECT_EQ(Count("UiDailyReward"), 1);
  ASSERT_TRUE(UiDriver::Tap("btnLoginAward"));
  Seconds(1.f);
  EXPECT_EQ(Count("UiDailyReward"), 2);
  // Opened by hand, the panel shows again but has nothing to claim, so a second reward on the same
  // day is impossible from here.
  EXPECT_EQ(UiDriver::Find("btnGet"), nullptr);
  ASSERT_TRUE(UiDriver::Tap("btnClose"));
  Seconds(1.f);

  // One day in seconds: noon on 15 June becomes noon on 16 June.
  GameClock::Advance(86400);
  OpenMap();
  Seconds(1.5f);
  // Two openings by itself and one by the button.
  ASSERT_EQ(Count("UiDailyReward"), 3);
  ASSERT_TRUE(UiDriver::Tap("btnGet"));
  Seconds(1.f);
  // Diamonds are compared only here, so the sum covers the rewards of both days.
  EXPECT_EQ(profile->GetDiamonds(), diamonds + one.Diamond + two.Diamond);
  EXPECT_EQ(profile->GetGolds(), gold + one.Gold + two.Gold);
  EXPECT_EQ(Singleton<UserDataKv>::GetInstance()->GetVal("SignInCount"), "2");
}

TEST_F(RewardFlow, TheSlotMachineOpensOnceAtLevelNineAndPays) {
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetCurrentLevel("9");
  // Signed today, so only the slot machine opens.
  Singleton<UserDataKv>::GetInstance()->Insert("SignInLastDates", "2025.06.15");
  // Turned on so that the rating check run on closing the machine can open its panel.
  Singleton<CfgGeneral>::GetInstance()->ShowRating = true;
  OpenMap();
  Seconds(1.f);
  ASSERT_EQ(Count("UiSlotMachine"), 1);
  // A reference into the map that is open now, so it is used only before the next OpenMap.
  UiSlotMachine& slot = InstanceGlobalAccess<UiWorldMap>::GetInstance()->GetSlotMachine();
  EXPECT_EQ(UiDriver::Find("btnSlotMachine"), nullptr) << "the menu does not offer the machine";
  // The prize may be any of several goods, so the test adds up five balances and only asks that
  // the sum grows.
  const int sum = profile->GetGolds() + profile->GetDiamonds() + profile->GetEnergy() + profile->GetGrowthMaterial1() +
                  profile->GetGrowthMaterial2();
  ASSERT_TRUE(UiDriver::Tap("btnPush"));
  EXPECT_TRUE(slot.GetTape().IsRolling());
  // Long enough for the tape to stop: it rolls right after the tap and must be at rest after these
  // 9 seconds, about 270 frames.
  Seconds(9.f);
  EXPECT_FALSE(slot.GetTape().IsRolling());
  EXPECT_GT(profile->GetGolds() + profile->GetDiamonds() + profile->GetEnergy() + profile->GetGrowthMaterial1() +
                profile->GetGrowthMaterial2(),
            sum);
  ASSERT_TRUE(UiDriver::Tap("btnClose"));
  Seconds(1.f);
  EXPECT_FALSE(slot.IsOpen());
  EXPECT_EQ(Count("UiRating"), 1) << "closing the machine at level 9 asks for a rating";
  ASSERT_TRUE(UiDriver::Tap("btnCancel"));
  Seconds(1.f);

  OpenMap();
  Seconds(1.f);
  // The level is still 9 and the history was not cleared, so a second opening would make this 2.
  EXPECT_EQ(Count("UiSlotMachine"), 1) << "only once";
}

}  // namespace
