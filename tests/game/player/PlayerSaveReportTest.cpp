/*
 * Writes player state through the real savers, then checks the text that
 * PlayerSaveReport::Describe builds from the same directory. The tests cover whole files, a file
 * that was never written, and a damaged profile that has to be shown from its backup. They also
 * hold the report to being read-only: the profile's bytes and the host setting must be the same
 * after it as before.
 */
#include "player/PlayerSaveReport.h"

#include "PlayerTestSupport.h"
#include "player/DaEnergyRecovery.h"
#include "player/DaUserData.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

using namespace playertest;

namespace {
class PlayerSaveReportTest : public PlayerDirTest {};

// Looks for each piece anywhere in the text, so order and layout stay free. EXPECT rather than
// ASSERT lets one run list every missing piece.
void ExpectHas(const std::string& text, const std::vector<std::string>& pieces) {
  for (const auto& p : pieces) EXPECT_NE(text.find(p), std::string::npos) << "missing \"" << p << "\" in\n" << text;
}
}  // namespace

TEST_F(PlayerSaveReportTest, DescribesEveryFileReadably) {
  UserData u;
  u.SetGolds(1234);
  u.SetCurrentLevel("9");
  u.SetPassedLevels({"1", "2"});
  u.SetOwnedRoles({{"PlayerRoleBear", RoleInfo("PlayerRoleBear", 3)}});
  u.SetKvs({{"GuideRoleGrowup", "True"}});
  ASSERT_TRUE(u.Save());
  UserDataKv kv;
  kv.Insert("SignInCount", "4");
  ASSERT_TRUE(kv.Save());
  UserDataKv2 kv2;
  kv2.Data().MapStringIntMap["BossLevelEnterCount"] = {{"2025.12.23", 2}};
  ASSERT_TRUE(kv2.Save());
  EnergyRecovery r;
  r.SetLeftSeconds(550);
  r.SetTime(kNoon);
  ASSERT_TRUE(DaEnergyRecovery::Save(r));
  // The temporary object is gone at once, so Grant itself has to write the file. Granted at noon
  // for 3600 s, it ends at 13:00.
  EnergyUnlimited(PathOf(EnergyUnlimited::FileName())).Grant(3600);

  const std::string before = Slurp(DaUserData::FilePath());
  std::string text = PlayerSaveReport::Describe(Dir());
  // Nothing above saves the slot machine timer, which is why its line must read as missing.
  ExpectHas(text, {"defualt_user.txt: good", "gold: 1234", "current level: 9", "passed levels: 1 2",
                   "PlayerRoleBear (grade 3)", "GuideRoleGrowup=True", "user_data_kv.txt: good", "SignInCount = 4",
                   "user_data_kv_2.txt: good", "int map BossLevelEnterCount = 2025.12.23=2",
                   "ActionPointsRecovery.txt: good", "550 s to the next point, counted from 2025-12-23 12:00:00 UTC",
                   "time_limiter_unlimited_energy.txt: good", "ends 2025-12-23 13:00:00 UTC",
                   "time_limiter_slot_machine.txt: missing, no backup"});
  EXPECT_EQ(Slurp(DaUserData::FilePath()), before);
}

TEST_F(PlayerSaveReportTest, ShowsDamageAndTheBackupInUse) {
  UserData u;
  u.SetGolds(1);
  // Two saves are needed: the second turns gold 1 into the backup, so the report must show 1 and
  // not 2 once the main file is cut off.
  ASSERT_TRUE(u.Save());
  u.SetGolds(2);
  ASSERT_TRUE(u.Save());
  Spit(DaUserData::FilePath(), "<Root><UserDa");
  std::string text = PlayerSaveReport::Describe(Dir());
  ExpectHas(text, {"defualt_user.txt: damaged, shown from its .bak", "gold: 1"});
  EXPECT_EQ(Slurp(DaUserData::FilePath()), "<Root><UserDa");  // inspection changes nothing
}

TEST_F(PlayerSaveReportTest, InspectionLeavesTheHostSettingsAlone) {
  UserData u;
  u.SetEnergy(3);
  ASSERT_TRUE(u.Save());
  // Set after the save and different from the saved energy of 3, so a report that copied the
  // profile's energy into this setting would show.
  engine::UserDefault::getInstance()->setInt64ForKey("LIFE_NUM", 8);
  PlayerSaveReport::Describe(Dir());
  EXPECT_EQ(engine::UserDefault::getInstance()->getInt64ForKey("LIFE_NUM", 0), 8);
}
