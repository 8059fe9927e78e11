// The slot machine on the sample content: roll distances, a tape that
// always stops with an item on the line (also after long frames), the
// prize paid once and saved at the push, the one automatic opening, and
// no paying rolls without limit when the time limit is off.
#include <algorithm>
#include <vector>

#include "RewardsFixture.h"
#include "engine/ui/Widget.h"
#include "player/DaUserData.h"
#include "rewards/RewardClaim.h"
#include "rewards/UiSlotMachine.h"

using namespace rewardstest;

namespace {

// Puts one window on the running scene for each test and counts its close callbacks. The tests
// call the click handlers directly instead of sending touches.
class SlotMachine : public RewardsTest {
 protected:
  void SetUp() override {
    // The base comes first, because the window needs the scene it starts.
    RewardsTest::SetUp();
    slot_ = std::make_unique<UiSlotMachine>(engine::Director::getInstance()->getRunningScene());
    slot_->SetCloseCallback([this] { ++closed_; });
  }
  void TearDown() override {
    // The window goes before the base TearDown resets the director and the singletons under it.
    slot_.reset();
    RewardsTest::TearDown();
  }
  // Reads the balance a prize type pays into, so a test can compare it before and after a roll. An
  // unknown type reads as 0.
  int Amount(int type) const {
    switch (type) {
      case RewardClaim::kDiamond: return Profile().GetDiamonds();
      case RewardClaim::kGold: return Profile().GetGolds();
      case RewardClaim::kGrowupMaterial1: return Profile().GetGrowthMaterial1();
      case RewardClaim::kGrowupMaterial2: return Profile().GetGrowthMaterial2();
      case RewardClaim::kEnergy: return Profile().GetEnergy();
    }
    return 0;
  }
  // Looked up afresh on each call, so no test keeps a node from an earlier opening of the window.
  engine::Node* Push() const { return slot_->GetRoot()->findChildByNameBreadthFirst("btnPush"); }
  std::unique_ptr<UiSlotMachine> slot_;
  int closed_ = 0;
};

// The expected values fit 2100 + 210 * (i % 30): index 29 gives 2100 + 6090 = 8190, and index 30
// wraps to the start.
TEST_F(SlotMachine, RollDistancesAreWholeSpacingsFrom2100To8190) {
  EXPECT_EQ(UiSlotMachineTape::Distance(0), 2100.f);
  EXPECT_EQ(UiSlotMachineTape::Distance(29), 8190.f);
  EXPECT_EQ(UiSlotMachineTape::Distance(30), 2100.f);
  for (int i = 0; i < 2000; ++i) {
    const float d = UiSlotMachineTape::Distance(GameRandom::Next());
    ASSERT_GE(d, 2100.f);
    ASSERT_LE(d, 8190.f);
    // An exact comparison works here, since whole multiples of 210 of this size have no rounding
    // in a float.
    ASSERT_EQ(std::fmod(d, 210.f), 0.f) << d;
    const float t = UiSlotMachineTape::Duration(d, GameRandom::Next());
    // The mean speed stays between 1000 and 2000 units a second. The longest roll, 8190, therefore
    // ends within 8.19 s, which is why other tests wait 9 s for a roll.
    ASSERT_GT(t, d / 2000.f);
    ASSERT_LE(t, d / 1000.f);
  }
  // 3725 s is 1 * 3600 + 2 * 60 + 5. Below one hour the hours part is left out.
  EXPECT_EQ(UiSlotMachine::FormatLeft(3725), "01:02:05");
  EXPECT_EQ(UiSlotMachine::FormatLeft(59), "00:59");
}

// Frames of 1/60 s and of 0.5 s: the column keeps its spacing with no gap,
// the roll stops with an item at y 0, and that item is the one paid when
// the roll began.
TEST_F(SlotMachine, TheTapeStopsOnTheLineAndPaysThatItemOnce) {
  for (float dt : {1.f / 60.f, 0.5f}) {
    for (int roll = 0; roll < 4; ++roll) {
      SCOPED_TRACE("frame " + std::to_string(dt) + " roll " + std::to_string(roll));
      *Singleton<TimeLimiterSlotMachine>::GetInstance() = TimeLimiterSlotMachine();
      // With timer and store both new, every pass is a first roll: no cool-down blocks it and the
      // use count below is 1 each time.
      Kv() = UserDataKv();
      ASSERT_TRUE(slot_->Popup());
      Frames(30);
      const auto& items = slot_->GetTape().GetItems();
      ASSERT_GE(items.size(), 5u);
      std::vector<int> before;
      for (int type = 0; type < 5; ++type) before.push_back(Amount(type));
      // Credit and count happen inside the push, so both are read before another frame runs.
      slot_->OnClickPush();
      ASSERT_TRUE(slot_->GetTape().IsRolling());
      EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), "1");
      std::vector<int> after;
      for (int type = 0; type < 5; ++type) after.push_back(Amount(type));
      // The paid type is worked out from the balances alone, which keeps it independent of the
      // tape's own answer that it is compared with after the stop.
      int paidType = -1;
      for (int type = 0; type < 5; ++type) {
        if (after[type] != before[type]) paidType = type;
      }
      ASSERT_GE(paidType, 0) << "the prize is credited when the roll starts";
      while (slot_->GetTape().IsRolling()) {
        Frames(1, dt);
        std::vector<float> ys;
        for (const auto& item : items) ys.push_back(item.itemNode->getPositionY());
        // This holds only while the list runs from the lowest item to the highest, so an item
        // moved from the bottom to the top must also move to the end of the list.
        for (size_t i = 1; i < ys.size(); ++i) ASSERT_NEAR(ys[i] - ys[i - 1], 210.f, 0.01f) << "a gap in the tape";
        // Asked again because the frame just run may have ended the roll; the bound applies to
        // frames that leave the tape moving.
        if (slot_->GetTape().IsRolling()) {
          ASSERT_GE(ys.front(), UiSlotMachineTape::kLowerBound - 0.01f);
        }
      }
      const SlotMachineTapeItem* winner = slot_->GetTape().Nearest();
      ASSERT_NE(winner, nullptr);
      EXPECT_NEAR(winner->itemNode->getPositionY(), 0.f, 0.01f);
      EXPECT_EQ(winner->type, paidType);
      EXPECT_EQ(after[paidType] - before[paidType], winner->count);
      // The end of the roll adds nothing more.
      EXPECT_EQ(Amount(paidType), after[paidType]);
      // A separate object filled from disk shows that the push saved the profile, not just changed
      // it in memory.
      UserData saved;
      ASSERT_TRUE(DaUserData::Load(saved));
      EXPECT_EQ(saved.GetGolds(), Profile().GetGolds());
      EXPECT_EQ(saved.GetEnergy(), Profile().GetEnergy());
      slot_->OnClickClose();
      Frames(60);
    }
  }
  // Two frame lengths with four rolls each give eight closes.
  EXPECT_EQ(closed_, 8);
}

// Claims without the window, to tie the prize name, its type number and the credited balance
// together. An unknown name gives -1, and CreditPrize refuses that type.
TEST_F(SlotMachine, AnEnergyPrizeGivesEnergy) {
  const int energy = Profile().GetEnergy();
  ASSERT_TRUE(RewardClaim::ClaimRoll(RewardClaim::PrizeTypeOf("Energy"), 10, 600));
  EXPECT_EQ(Profile().GetEnergy(), energy + 10);
  UserData saved;
  ASSERT_TRUE(DaUserData::Load(saved));
  EXPECT_EQ(saved.GetEnergy(), energy + 10);
  EXPECT_EQ(RewardClaim::PrizeTypeOf("Energy"), 4);
  EXPECT_EQ(RewardClaim::PrizeTypeOf("GrowthMaterial1"), -1);
  EXPECT_FALSE(RewardClaim::CreditPrize(-1, 5));
}

// Level 8 is too early and level 9 opens the window. The mark that it has opened lives in the
// string store, so neither a second window object nor a restart opens it again.
TEST_F(SlotMachine, OpensByItselfAtLevelNineOnce) {
  Profile().SetCurrentLevel("8");
  EXPECT_FALSE(slot_->CheckShow());
  Profile().SetCurrentLevel("9");
  EXPECT_TRUE(slot_->CheckShow());
  EXPECT_TRUE(slot_->IsOpen());
  slot_->OnClickClose();
  EXPECT_FALSE(slot_->CheckShow());
  // A later map, and a later start that reads the store from disk.
  UiSlotMachine later(engine::Director::getInstance()->getRunningScene());
  EXPECT_FALSE(later.CheckShow());
  // The test never saves the store itself, so finding the mark on disk shows that the automatic
  // opening wrote it.
  UserDataKv restarted;
  ASSERT_TRUE(restarted.Load());
  EXPECT_EQ(restarted.GetVal("slot_machine_auto_show"), "true");
  auto h = UiTrace::History();
  // SetUp clears the history, so this count covers the whole test, including the refused openings.
  EXPECT_EQ(std::count(h.begin(), h.end(), std::string("UiSlotMachine")), 1);
}

// Without the time limit the machine may turn during the cool-down, but
// reopening the window never makes such a roll pay.
TEST_F(SlotMachine, WithoutTheTimeLimitOnlyRollsAfterTheCoolDownPay) {
  // The fixture's TearDown restores this setting from its saved copy.
  Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeLimit = false;
  // One full use of the window: open, settle for half a second, push, wait out the longest
  // possible roll, and close.
  auto rollOnce = [&] {
    ASSERT_TRUE(slot_->Popup());
    Frames(30);
    ASSERT_TRUE(slot_->IsPushAllowed());
    ASSERT_TRUE(Push()->isVisible()) << "a new window starts from its layout";
    slot_->OnClickPush();
    ASSERT_TRUE(slot_->GetTape().IsRolling());
    Seconds(9.f);
    ASSERT_FALSE(slot_->GetTape().IsRolling());
    slot_->OnClickClose();
    Frames(60);
  };
  rollOnce();
  // Taken after the first, paying roll. The three rolls that follow must leave all five balances
  // and the use count as they are here.
  const int gold = Profile().GetGolds(), diamonds = Profile().GetDiamonds(), energy = Profile().GetEnergy();
  const int m1 = Profile().GetGrowthMaterial1(), m2 = Profile().GetGrowthMaterial2();
  for (int i = 0; i < 3; ++i) rollOnce();
  EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), "1");
  EXPECT_EQ(Profile().GetGolds(), gold);
  EXPECT_EQ(Profile().GetDiamonds(), diamonds);
  EXPECT_EQ(Profile().GetEnergy(), energy);
  EXPECT_EQ(Profile().GetGrowthMaterial1(), m1);
  EXPECT_EQ(Profile().GetGrowthMaterial2(), m2);
  // One second past the recovery time, so the cool-down has run out and the next roll pays and
  // counts as the second.
  GameClock::Advance(Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeRecoverySeconds + 1);
  rollOnce();
  EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), "2");
}

TEST_F(SlotMachine, WithTheTimeLimitTheCoolDownHidesThePushAcrossReopening) {
  Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeLimit = true;
  ASSERT_TRUE(slot_->Popup());
  slot_->OnClickPush();
  Seconds(9.f);
  slot_->OnClickClose();
  Frames(60);
  ASSERT_TRUE(slot_->Popup());
  EXPECT_FALSE(slot_->IsPushAllowed());
  EXPECT_FALSE(Push()->isVisible());
  auto* label = slot_->GetRoot()->findChildByNameBreadthFirst("txtTimeLimit");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  // The button is hidden, but the handler is called anyway: the cool-down has to be refused in the
  // handler too, not only by hiding the button.
  slot_->OnClickPush();
  EXPECT_FALSE(slot_->GetTape().IsRolling());
  EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), "1");
  // Closing in the middle of a paying roll keeps its prize.
  GameClock::Advance(Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeRecoverySeconds + 1);
  // The window stays open here, so its own frames must notice the end of the cool-down and bring
  // the button back.
  Seconds(1.5f);
  EXPECT_TRUE(Push()->isVisible());
  // The prize type is random, so the five balances are summed; whichever one is paid, the sum
  // grows.
  const int total = Profile().GetGolds() + Profile().GetDiamonds() + Profile().GetEnergy() +
                    Profile().GetGrowthMaterial1() + Profile().GetGrowthMaterial2();
  slot_->OnClickPush();
  ASSERT_TRUE(slot_->GetTape().IsRolling());
  // The prize was credited at the push, so closing now must neither take it back nor count the
  // roll again.
  slot_->OnClickClose();
  Seconds(9.f);
  EXPECT_GT(Profile().GetGolds() + Profile().GetDiamonds() + Profile().GetEnergy() + Profile().GetGrowthMaterial1() +
                Profile().GetGrowthMaterial2(),
            total);
  EXPECT_EQ(Kv().GetVal("slot_machine_use_count"), "2");
}

}  // namespace
