// A save directory as earlier versions of the game left it loads whole.
#include "PlayerTestSupport.h"
#include "player/DataAccess.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/SignIn.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

using namespace playertest;

namespace {
class LegacySaveTest : public PlayerDirTest {};
}  // namespace

TEST_F(LegacySaveTest, EarlierSaveDirectoryLoads) {
  // The fixtures are copied rather than loaded in place, so nothing the loaders write can alter
  // the source set. The copy is flat, by file name only, which suits a save directory without
  // subdirectories.
  for (auto& e : fs::directory_iterator(std::string(QM_FIXTURES_DIR) + "/player/legacy"))
    fs::copy_file(e.path(), root_ / e.path().filename());
  // Must follow the copy: it fills the singletons that the rest of the test reads.
  DataAccess::LoadPlayerData();

  const UserData& u = *Singleton<UserData>::GetInstance();
  EXPECT_FALSE(u.GetFirstRun());
  EXPECT_EQ(u.GetCurrentLevel(), "6");
  EXPECT_EQ(u.GetGolds(), 2310);
  EXPECT_EQ(u.GetEnergy(), 4);
  EXPECT_FALSE(u.GetMusicEnabled());
  EXPECT_EQ(u.GetPassedLevels(), (UserData::IdSet{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(u.GetOwnedRoles().at("PlayerRoleTiger").Grade, 3);
  EXPECT_EQ(u.GetOwnedRoles().size(), 3u);
  // Both values are exactly representable as float, so comparing for equality is sound here.
  EXPECT_EQ(u.GetWorldMapScrollPosition(), (ScrollPosition{-350.5f, 1234570.0f}));
  EXPECT_EQ(u.GetKvs().at("GuideWorldMapRole"), "True");

  UserDataKv& kv = *Singleton<UserDataKv>::GetInstance();
  EXPECT_EQ(kv.GetVal("Language"), "English");
  EXPECT_EQ(kv.GetVal("SignInCount"), "3");
  // The two checks pin the stored last sign-in to 22 December: midnight starting the 23rd is a new
  // day, while one second earlier still counts as signed.
  GameClock::SetNow(kNoon - 12 * 3600);  // 2025-12-23 00:00 UTC
  EXPECT_FALSE(SignIn().HasTodaySign(kv));
  GameClock::SetNow(kNoon - 12 * 3600 - 1);
  EXPECT_TRUE(SignIn().HasTodaySign(kv));
  // Back to noon, because the timer checks below count from the current clock.
  GameClock::SetNow(kNoon);

  const KeyValueData& kv2 = Singleton<UserDataKv2>::GetInstance()->Data();
  EXPECT_TRUE(kv2.BoolMap.at("GuideUiLevelStart"));
  EXPECT_EQ(kv2.MapStringIntMap.at("BossLevelEnterCount").at("2025.12.22"), 1);

  EnergyRecovery& r = *Singleton<EnergyRecovery>::GetInstance();
  EXPECT_EQ(r.GetLeftSeconds(), 320);
  // This is 1200 s before noon, so loading keeps the stored moment and does not run the recovery
  // forward.
  EXPECT_EQ(r.GetTime(), 1766490000);

  // The timers find their files in the data directory by name.
  EnergyUnlimited unlimited;
  EXPECT_EQ(unlimited.GetLeftSecondsString(), "");
  TimeLimiterSlotMachine slot;
  EXPECT_FALSE(slot.Update(kv));  // 600 s from 200 s ago
  EXPECT_EQ(slot.GetLeftSeconds(), 400);
}
