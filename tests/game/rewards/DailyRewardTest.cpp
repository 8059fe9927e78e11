// The daily reward on the sample content: the day in play from the sign-in
// count, claims that give only with a sign-in made now, the day-7 hero, the
// map entry by level, and a clock moved back and forth.
#include <memory>

#include "RewardsFixture.h"
#include "data/TableDailyReward.h"
#include "engine/CSLoader.h"
#include "player/DaUserData.h"
#include "player/SignIn.h"
#include "rewards/RewardClaim.h"
#include "rewards/UiDailyReward.h"
#include "rewards/UiDailyRewardEntry.h"

using namespace rewardstest;

namespace {

class DailyReward : public RewardsTest {
 protected:
  static void SetSignIns(int count, bool signedToday) {
    Kv().Insert("SignInCount", std::to_string(count));
    Kv().Insert("SignInLastDates", signedToday ? SignIn::GetTodayDateString() : "2025.06.10");
  }
  static std::vector<std::string> States(const UiDailyReward& w) {
    std::vector<std::string> out;
    for (const auto& item : w.GetItems()) out.push_back(item->GetState());
    return out;
  }
  static const CiDailyReward& Row(int i) { return *TableDailyReward::GetInstance()->Find(std::to_string(i)); }
};

using S = std::vector<std::string>;

TEST_F(DailyReward, TheDayInPlayFollowsTheSignInCount) {
  struct Case {
    int count;
    bool signedToday;
    S states;
  } cases[] = {
      {9, false, {"Got", "Got", "CanGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet"}},
      {7, true, {"Got", "Got", "Got", "Got", "Got", "Got", "Got"}},
      {0, true, {"Got", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet"}},
      {0, false, {"CanGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet"}},
      {14, false, {"CanGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet", "CannotGet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.signedToday ? " signed" : " not signed"));
    SetSignIns(c.count, c.signedToday);
    UiDailyReward w;
    ASSERT_TRUE(w.Create());
    w.Refresh();
    EXPECT_EQ(States(w), c.states);
  }
  // After claiming day 3 the count is 10 and the same day shows "Got".
  SetSignIns(9, false);
  UiDailyReward w;
  ASSERT_TRUE(w.Create());
  w.Refresh();
  w.OnClickGet(2);
  EXPECT_EQ(Kv().GetVal("SignInCount"), "10");
  EXPECT_EQ(w.GetItems()[2]->GetState(), "Getting");
  w.Refresh();
  EXPECT_EQ(States(w)[2], "Got");
  // The next day, day 4.
  GameClock::Advance(kDay);
  w.Refresh();
  EXPECT_EQ(States(w)[3], "CanGet");
}

TEST_F(DailyReward, AClaimGivesOnlyWhenItSignsTodayIn) {
  SetSignIns(0, false);
  UiDailyReward w;
  ASSERT_TRUE(w.Create());
  w.Refresh();
  const int gold = Profile().GetGolds();
  w.OnClickGet(0);
  EXPECT_EQ(Profile().GetGolds(), gold + Row(0).Gold);
  // The button is off now, but a second tap (or a stale window) must not pay.
  w.OnClickGet(0);
  EXPECT_EQ(Profile().GetGolds(), gold + Row(0).Gold);
  UiDailyReward stale;
  ASSERT_TRUE(stale.Create());
  stale.OnClickGet(0);
  stale.OnClickGet(1);
  EXPECT_EQ(Profile().GetGolds(), gold + Row(0).Gold);
  EXPECT_EQ(Kv().GetVal("SignInCount"), "1");
  // The claim is on disk, profile and store alike.
  UserData saved;
  ASSERT_TRUE(DaUserData::Load(saved));
  EXPECT_EQ(saved.GetGolds(), gold + Row(0).Gold);
  UserDataKv kv;
  ASSERT_TRUE(kv.Load());
  EXPECT_EQ(kv.GetVal("SignInCount"), "1");
}

TEST_F(DailyReward, DaySevenGivesItsCurrenciesWhetherOrNotTheHeroIsOwned) {
  const CiDailyReward& seven = Row(6);
  ASSERT_FALSE(seven.PlayerRoleId.empty());
  ASSERT_GT(seven.Gold + seven.Diamond, 0);
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned" : "not owned");
    UserData::RoleMap roles = Profile().GetOwnedRoles();
    if (owned) roles.insert_or_assign(seven.PlayerRoleId, RoleInfo(seven.PlayerRoleId, 3));
    else roles.erase(seven.PlayerRoleId);
    Profile().SetOwnedRoles(roles);
    SetSignIns(6 + (owned ? 0 : 7), false);
    UiDailyReward w;
    ASSERT_TRUE(w.Create());
    w.Refresh();
    EXPECT_EQ(w.GetItems()[6]->GetRoleHolder() == nullptr, owned);
    const int gold = Profile().GetGolds(), diamonds = Profile().GetDiamonds();
    w.OnClickGet(6);
    EXPECT_EQ(Profile().GetGolds(), gold + seven.Gold);
    EXPECT_EQ(Profile().GetDiamonds(), diamonds + seven.Diamond);
    ASSERT_EQ(Profile().GetOwnedRoles().count(seven.PlayerRoleId), 1u);
    // An owned hero keeps the grade it reached; a new one starts at 1.
    EXPECT_EQ(Profile().GetOwnedRoles().at(seven.PlayerRoleId).Grade, owned ? 3 : 1);
    GameClock::Advance(kDay);
  }
}

TEST_F(DailyReward, UnlimitedEnergyIsGrantedAndSaved) {
  const CiDailyReward& five = Row(4);
  ASSERT_GT(five.UnlimitedEnergy, 0);
  SetSignIns(4, false);
  RewardClaim::ClaimDay(five, true);
  EnergyUnlimited onDisk;
  EXPECT_EQ(onDisk.GetLeftSeconds(), five.UnlimitedEnergy);
  EXPECT_EQ(onDisk.GetTime(), kNoon);
}

TEST_F(DailyReward, TheEntryAndTheAutomaticOpeningStartAtLevelFour) {
  engine::Node* menu = engine::CSLoader::createNode("studio/scenes/world_map/layers/ui/ui_main/ui_main.csb");
  ASSERT_NE(menu, nullptr);
  engine::Director::getInstance()->getRunningScene()->addChild(menu);
  UiDailyRewardEntry entry;
  ASSERT_TRUE(entry.Init(menu));
  Profile().SetCurrentLevel("3");
  entry.CheckShow();
  EXPECT_FALSE(entry.IsShown());
  UiDailyReward w;
  EXPECT_FALSE(w.CheckShow());
  EXPECT_EQ(w.GetRoot(), nullptr);

  Profile().SetCurrentLevel("4");
  entry.CheckShow();
  EXPECT_TRUE(entry.IsShown());
  EXPECT_EQ(entry.GetNode()->getLocalZOrder(), -1);
  ASSERT_TRUE(w.CheckShow());
  EXPECT_FALSE(w.GetRoot()->isVisible());
  Seconds(1.2f);
  EXPECT_TRUE(w.GetRoot()->isVisible());
  auto h = UiTrace::History();
  EXPECT_EQ(std::count(h.begin(), h.end(), std::string("UiDailyReward")), 1);
  // Once per window, even after closing it unclaimed.
  w.OnClickClose();
  EXPECT_FALSE(w.CheckShow());
  // Signed today: no automatic opening for a new map either.
  SignIn().Sign();
  UiDailyReward next;
  EXPECT_FALSE(next.CheckShow());
}

// Claims and rolls around a clock moved after one of each at noon: only a
// clock moved forward into days never seen gives anything, and moving it
// back and forth again gives nothing more.
TEST_F(DailyReward, AClockMovedBackAndForthFarmsNeitherDaysNorRolls) {
  struct Case {
    const char* what;
    int64_t shift;
    bool dayThere, rollThere;
  } cases[] = {
      {"back 1 h", -3600, false, false},
      {"back 1 day", -kDay, false, false},
      {"forward 1 day", kDay, true, true},
      {"forward 100 years", 3155760000LL, true, true},
  };
  const int coolDown = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameClock::SetNow(kNoon);
    Kv() = UserDataKv();
    *Singleton<TimeLimiterSlotMachine>::GetInstance() = TimeLimiterSlotMachine();
    TimeLimiterSlotMachine& slot = *Singleton<TimeLimiterSlotMachine>::GetInstance();
    const int gold = Profile().GetGolds();
    int days = 0, rolls = 0;
    auto tryBoth = [&] {
      if (RewardClaim::ClaimDay(Row(0), false).claimed) ++days;
      if (slot.Update()) {
        ASSERT_TRUE(RewardClaim::ClaimRoll(RewardClaim::kGold, 1000, coolDown));
        ++rolls;
      }
    };
    tryBoth();
    ASSERT_EQ(days, 1);
    ASSERT_EQ(rolls, 1);
    GameClock::SetNow(kNoon + c.shift);
    tryBoth();
    EXPECT_EQ(days, c.dayThere ? 2 : 1);
    EXPECT_EQ(rolls, c.rollThere ? 2 : 1);
    // Back to the true time, forward again, and round once more.
    for (int64_t at : {kNoon + 60, kNoon + c.shift, kNoon + 120, kNoon + c.shift + 30}) {
      GameClock::SetNow(at);
      tryBoth();
    }
    EXPECT_EQ(days, c.dayThere ? 2 : 1);
    EXPECT_EQ(rolls, c.rollThere ? 2 : 1);
    EXPECT_EQ(Profile().GetGolds(), gold + days * Row(0).Gold + rolls * 1000);
    EXPECT_EQ(Kv().GetVal("SignInCount"), std::to_string(days));
    EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), std::to_string(rolls));
  }
}

}  // namespace
