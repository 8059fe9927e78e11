/*
 * Exercises the player profile: its start values, its XML form on disk, and the rules for reading
 * text that is incomplete, out of range or broken. Values go from the setters through ToText or
 * Save to a file, and return through FromText or Load into an object that may already hold values.
 * Reading overlays that object, so what the text does not name stays, and start values must
 * therefore be applied before loading. Energy is also copied to settings for the host, and some
 * tests go through the process-wide singletons.
 */
#include "player/UserData.h"

#include <climits>

#include "PlayerTestSupport.h"
#include "engine/Log.h"
#include "player/DaUserData.h"
#include "player/DataAccess.h"
#include "player/EnergyRecovery.h"
#include "player/PlayerSupport.h"
#include "player/UserDataKv.h"

using namespace playertest;

namespace {

class UserDataTest : public PlayerDirTest {};

// Builds a minimal profile around the given attributes and child elements. Both are inserted as
// they are, so callers must pass valid XML with its quotes in place.
std::string ProfileFile(const std::string& attrs, const std::string& children = "") {
  return "<Root>\n    <UserData " + attrs + ">" + children + "</UserData>\n</Root>\n";
}

}  // namespace

TEST_F(UserDataTest, FirstStartWithoutFilesTakesTheGeneralValues) {
  UserData u;
  u.ApplyStartValues(PlayerSupport::General());
  // With no file on disk, Load leaves the start values alone. It doesn't create a file either, as
  // the last check shows.
  u.Load();
  EXPECT_EQ(u.GetGolds(), 100);
  EXPECT_EQ(u.GetDiamonds(), 20);
  EXPECT_EQ(u.GetEnergy(), 10);
  EXPECT_EQ(u.GetEnergyMax(), 10);
  EXPECT_EQ(u.GetGrowthMaterial1(), 50);
  EXPECT_EQ(u.GetGrowthMaterial2(), 60);
  EXPECT_EQ(u.GetOwnedRoles().size(), 2u);
  EXPECT_EQ(u.GetOwnedRoles().at("PlayerRoleFox").Grade, 2);
  EXPECT_EQ(u.GetCurrentLevel(), "1");
  EXPECT_EQ(u.GetSelectedRoleNames(), UserData::IdSet{"PlayerRoleTiger"});
  EXPECT_TRUE(u.GetMusicEnabled());
  EXPECT_TRUE(u.GetSoundEnabled());
  EXPECT_TRUE(u.GetFirstRun());
  EXPECT_FALSE(fs::exists(DaUserData::FilePath()));
}

TEST_F(UserDataTest, EveryFieldSurvivesASaveAndLoad) {
  UserData u;
  u.SetFirstRun(false);
  u.SetCurrentLevel("12");
  u.SetPassedLevels({"1", "2", "11"});
  u.SetUnlockedLevels({"7"});
  u.SetOwnedRoles({{"PlayerRoleBear", RoleInfo("PlayerRoleBear", 3)}, {"PlayerRoleKoala", RoleInfo("PlayerRoleKoala", 1)}});
  u.SetSelectedRoleNames({"PlayerRoleBear", "PlayerRoleKoala"});
  u.SetGolds(999999999);  // the largest amount a profile may hold
  u.SetDiamonds(0);
  // Energy may go below zero, unlike the currencies, so a negative number has to survive the trip.
  u.SetEnergy(-3);
  u.SetEnergyMax(15);
  u.SetGrowthMaterial1(7);
  u.SetGrowthMaterial2(8);
  u.SetLotteryChance(4);
  u.SetMusicEnabled(false);
  u.SetSoundEnabled(false);
  u.SetSelectedMap(2);
  u.SetWorldMapScrollPosition({-7.5f, 1234.25f});
  // The second key holds a quote, an ampersand and angle brackets, which break the XML unless they
  // are escaped on writing and restored on reading.
  u.SetKvs({{"GuideWorldMapRole", "True"}, {"with \"quote\" & <amp>", "v=1"}});
  ASSERT_TRUE(u.Save());

  // This object gets no start values, so whatever matches below was read from the file.
  UserData r;
  r.Load();
  EXPECT_FALSE(r.GetFirstRun());
  EXPECT_EQ(r.GetCurrentLevel(), "12");
  EXPECT_EQ(r.GetPassedLevels(), u.GetPassedLevels());
  EXPECT_EQ(r.GetUnlockedLevels(), u.GetUnlockedLevels());
  EXPECT_EQ(r.GetOwnedRoles(), u.GetOwnedRoles());
  EXPECT_EQ(r.GetSelectedRoleNames(), u.GetSelectedRoleNames());
  EXPECT_EQ(r.GetGolds(), 999999999);
  EXPECT_EQ(r.GetDiamonds(), 0);
  EXPECT_EQ(r.GetEnergy(), -3);
  EXPECT_EQ(r.GetEnergyMax(), 15);
  EXPECT_EQ(r.GetGrowthMaterial1(), 7);
  EXPECT_EQ(r.GetGrowthMaterial2(), 8);
  EXPECT_EQ(r.GetLotteryChance(), 4);
  EXPECT_FALSE(r.GetMusicEnabled());
  EXPECT_FALSE(r.GetSoundEnabled());
  EXPECT_EQ(r.GetSelectedMap(), 2);
  EXPECT_EQ(r.GetWorldMapScrollPosition(), (ScrollPosition{-7.5f, 1234.25f}));
  EXPECT_EQ(r.GetKvs(), u.GetKvs());
}

TEST_F(UserDataTest, FileHasTheDocumentedShape) {
  UserData u;
  u.SetPassedLevels({"1"});
  u.SetWorldMapScrollPosition({7.5f, 0.0f});
  std::string text = DaUserData::ToText(u);
  EXPECT_EQ(text.rfind("<Root>\n    <UserData FirstRun=", 0), 0u) << text;
  const char* order[] = {"FirstRun=", "CurrentLevel=", "Gold=", "Diamonds=", "ActionPoints=", "ActionPointsMax=",
                         "MusicEnabled=", "SoundEnabled=", "SelectedMap=", "WorldMapScrollPositionX=\"7.5\"",
                         "WorldMapScrollPositionY=\"0\"", "GrowthMaterial1=", "GrowthMaterial2=", "LotteryChance=",
                         "<PassedLevels>", "<LevelId LevelId=\"1\"/>", "<UnlockedLevels", "<OwnedPlayerRoles>",
                         "<PlayerRole Id=", "<SelectedPlayerRoles>", "<Kvs"};
  // Each search starts where the previous piece was found, so a piece that exists but stands too
  // early fails the test. The "=" in "ActionPoints=" keeps it from matching "ActionPointsMax=",
  // and "<UnlockedLevels" has no closing bracket so that it also matches an empty element.
  size_t at = 0;
  for (const char* piece : order) {
    size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " after " << at << " in\n" << text;
    at = found;
  }
}

// The scroll position is written with %g and must come back as the same
// number, fraction and exponent included.
TEST_F(UserDataTest, ScrollPositionReadsBackAsANumber) {
  struct Case {
    const char* x;
    const char* y;
    float wantX, wantY;
  } cases[] = {
      {"7.5", "-2.25", 7.5f, -2.25f},
      {"1.23457e+06", "0", 1234570.0f, 0.0f},
      {"-3e-05", "12", -3e-05f, 12.0f},
      {"garbage", "", 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    UserData u;
    ASSERT_TRUE(DaUserData::FromText(
        ProfileFile(std::string("WorldMapScrollPositionX=\"") + c.x + "\" WorldMapScrollPositionY=\"" + c.y + "\""), u));
    EXPECT_FLOAT_EQ(u.GetWorldMapScrollPosition().x, c.wantX) << c.x;
    EXPECT_FLOAT_EQ(u.GetWorldMapScrollPosition().y, c.wantY) << c.y;
  }
  // Only X decides whether the position is in the file; a missing Y reads 0.
  UserData u;
  // Starting from {5, 6} tells the two cases apart: a text with only Y leaves both numbers alone,
  // while one with only X gives {9, 0} and not {9, 6}.
  u.SetWorldMapScrollPosition({5, 6});
  DaUserData::FromText(ProfileFile("WorldMapScrollPositionY=\"9\""), u);
  EXPECT_EQ(u.GetWorldMapScrollPosition(), (ScrollPosition{5, 6}));
  DaUserData::FromText(ProfileFile("WorldMapScrollPositionX=\"9\""), u);
  EXPECT_EQ(u.GetWorldMapScrollPosition(), (ScrollPosition{9, 0}));
}

// Digits are read up to the first other character, so "12abc" gives 12, and text without a number
// gives 0. Values too large for an int stop at its limits instead of wrapping: "2147483648" reads
// as INT_MAX.
TEST_F(UserDataTest, NumbersReadInTheCManner) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"42", 42},          {"-7", -7},          {"abc", 0},          {"", 0},
      {"12abc", 12},       {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
      {"-2147483649", INT_MIN},
  };
  for (const auto& c : cases) {
    UserData u;
    // Starting at 5 shows that "abc" and the empty text really store 0 and are not just skipped.
    u.SetSelectedMap(5);
    ASSERT_TRUE(DaUserData::FromText(ProfileFile(std::string("SelectedMap=\"") + c.text + "\""), u));
    EXPECT_EQ(u.GetSelectedMap(), c.want) << c.text;
  }
}

// Currencies have ranges: a number beyond one keeps the value held (the
// start value on a first load) and is logged, instead of becoming 2^31.
TEST_F(UserDataTest, CurrenciesOutsideTheirRangeKeepTheCurrentValue) {
  struct Case {
    const char* attribute;
    const char* text;
    bool kept;
  } cases[] = {
      {"Gold", "99999999999999999999", true}, {"Gold", "-1", true},         {"Gold", "999999999", false},
      {"Diamonds", "1000000000", true},       {"ActionPointsMax", "0", true}, {"ActionPoints", "-5", false},
      {"LotteryChance", "-3", true},          {"GrowthMaterial1", "12", false},
  };
  // Everything starts at 7, a value that no case contains, so a result of 7 means the text was
  // refused. The upper limit itself passes, as 999999999 does for Gold, while 1000000000 is
  // refused for Diamonds. ActionPoints accepts -5, but ActionPointsMax refuses 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
    UserData u;
    u.SetGolds(7);
    u.SetDiamonds(7);
    u.SetEnergy(7);
    u.SetEnergyMax(7);
    u.SetLotteryChance(7);
    u.SetGrowthMaterial1(7);
    engine::LogCapture log;
    // A refused number doesn't fail the whole read: FromText still returns true and only that
    // attribute is passed over.
    ASSERT_TRUE(DaUserData::FromText(ProfileFile(std::string(c.attribute) + "=\"" + c.text + "\""), u));
    const int got = std::string(c.attribute) == "Gold"              ? u.GetGolds()
                    : std::string(c.attribute) == "Diamonds"        ? u.GetDiamonds()
                    : std::string(c.attribute) == "ActionPoints"    ? u.GetEnergy()
                    : std::string(c.attribute) == "ActionPointsMax" ? u.GetEnergyMax()
                    : std::string(c.attribute) == "LotteryChance"   ? u.GetLotteryChance()
                                                                    : u.GetGrowthMaterial1();
    if (c.kept) {
      EXPECT_EQ(got, 7);
      EXPECT_TRUE(log.contains("outside its range"));
    } else {
      EXPECT_EQ(got, std::atoi(c.text));
    }
  }
}

TEST_F(UserDataTest, AbsentAttributesAndGroupsKeepTheirValues) {
  UserData u;
  u.SetGolds(9);
  u.SetPassedLevels({"3"});
  u.SetCurrentLevel("4");
  // Passed levels are absent from this text and keep {"3"}. A group that is present is read, so
  // the unlocked levels become {"5"}.
  ASSERT_TRUE(DaUserData::FromText(ProfileFile("Diamonds=\"2\"", "<UnlockedLevels><LevelId/><LevelId LevelId=\"5\"/></UnlockedLevels>"), u));
  EXPECT_EQ(u.GetGolds(), 9);
  EXPECT_EQ(u.GetDiamonds(), 2);
  EXPECT_EQ(u.GetCurrentLevel(), "4");
  EXPECT_EQ(u.GetPassedLevels(), UserData::IdSet{"3"});
  EXPECT_EQ(u.GetUnlockedLevels(), UserData::IdSet{"5"});  // the child without the attribute is skipped
}

// A role without an Id can't be stored and is skipped even if it has a grade. A role without a
// Grade counts as owned at grade 1.
TEST_F(UserDataTest, RoleGroupsSkipChildrenWithoutIdAndDefaultTheGrade) {
  UserData u;
  ASSERT_TRUE(DaUserData::FromText(
      ProfileFile("", "<OwnedPlayerRoles><PlayerRole Grade=\"4\"/><PlayerRole Id=\"PlayerRoleBear\"/>"
                      "<PlayerRole Id=\"PlayerRoleFox\" Grade=\"3\"/></OwnedPlayerRoles>"
                      "<SelectedPlayerRoles><PlayerRole/><PlayerRole Id=\"PlayerRoleFox\"/></SelectedPlayerRoles>"),
      u));
  EXPECT_EQ(u.GetOwnedRoles().size(), 2u);
  EXPECT_EQ(u.GetOwnedRoles().at("PlayerRoleBear").Grade, 1);
  EXPECT_EQ(u.GetOwnedRoles().at("PlayerRoleFox").Grade, 3);
  EXPECT_EQ(u.GetSelectedRoleNames(), UserData::IdSet{"PlayerRoleFox"});
}

// A save without owned roles would leave a game that cannot start a level.
TEST_F(UserDataTest, EmptyOwnedRolesFallBackToTheStartRoles) {
  UserData u;
  u.SetOwnedRoles({});
  // The group is present but empty, which is different from absent: the result is the start roles
  // from the general configuration, not an empty map.
  ASSERT_TRUE(DaUserData::FromText(ProfileFile("", "<OwnedPlayerRoles/>"), u));
  EXPECT_EQ(u.GetOwnedRoles(), UserData::RolesFromGeneral(Singleton<CfgGeneral>::GetInstance()->OwnedPlayerRoles));
  EXPECT_EQ(u.GetOwnedRoles().size(), 2u);
}

// Energy and its maximum are mirrored to settings under these two names, both when a setter is
// called and when a profile text is read. Neither way needs a Save first. The -1 is the fallback,
// so a missing setting would show up as -1.
TEST_F(UserDataTest, SettersLeaveTheEnergyForTheHost) {
  UserData u;
  u.SetEnergy(7);
  u.SetEnergyMax(12);
  EXPECT_EQ(PlayerSupport::ReadSetting("LIFE_NUM", -1), 7);
  EXPECT_EQ(PlayerSupport::ReadSetting("LIFE_NUM_MAX_VALUE", -1), 12);
  DaUserData::FromText(ProfileFile("ActionPoints=\"3\" ActionPointsMax=\"4\""), u);
  EXPECT_EQ(PlayerSupport::ReadSetting("LIFE_NUM", -1), 3);
  EXPECT_EQ(PlayerSupport::ReadSetting("LIFE_NUM_MAX_VALUE", -1), 4);
}

// The demo lends roles; if the process dies during the demo, the next start
// must run the demo again (whose end restores the roles) instead of keeping
// the lent roles for good.
TEST_F(UserDataTest, FirstRunLastsOnDiskUntilTheDemoEnds) {
  UserData u;
  u.SetOwnedRoles({{"PlayerRoleLent", RoleInfo("PlayerRoleLent", 9)}});
  ASSERT_TRUE(u.Save());  // a save during the demo (energy recovery, say)
  {
    UserData restarted;
    // Set to false before loading, so the true found below can only come from the file.
    restarted.SetFirstRun(false);
    restarted.Load();
    EXPECT_TRUE(restarted.GetFirstRun());
  }
  // Ending the first run replaces the roles, clears the flag and writes the profile in one call.
  // The test makes no further Save, so the next Load sees only what this call left on disk.
  ASSERT_TRUE(u.FinishFirstRun(UserData::RolesFromGeneral(Singleton<CfgGeneral>::GetInstance()->OwnedPlayerRoles)));
  UserData after;
  after.Load();
  EXPECT_FALSE(after.GetFirstRun());
  EXPECT_EQ(after.GetOwnedRoles().count("PlayerRoleLent"), 0u);
  EXPECT_EQ(after.GetOwnedRoles().size(), 2u);
}

TEST_F(UserDataTest, ContainerWithTheProfileKeyLoadsLikeThePlainFile) {
  UserData u;
  u.SetGolds(777);
  u.SetCurrentLevel("31");
  const std::string plain = DaUserData::ToText(u);
  // Load accepts the sealed form at the same path as the plain one, provided it was sealed with
  // the profile's own key.
  Spit(DaUserData::FilePath(), PlayerSupport::SealContainer(plain, DaUserData::GetKey()));
  UserData r;
  r.Load();
  EXPECT_EQ(r.GetGolds(), 777);
  EXPECT_EQ(r.GetCurrentLevel(), "31");
}

TEST_F(UserDataTest, LoadingSequenceFillsTheSingletons) {
  // The file names only two attributes, so each value checked below shows which source it came
  // from: the file where it names one, the general configuration otherwise.
  Spit(DaUserData::FilePath(), ProfileFile("FirstRun=\"0\" Gold=\"5\""));
  DataAccess::LoadPlayerData();
  UserData* u = Singleton<UserData>::GetInstance();
  EXPECT_EQ(u->GetGolds(), 5);               // the file wins
  EXPECT_EQ(u->GetDiamonds(), 20);           // not in the file: the General value
  EXPECT_EQ(u->GetOwnedRoles().size(), 2u);  // not in the file: the General roles
  EXPECT_FALSE(u->GetFirstRun());
  EXPECT_EQ(Singleton<EnergyRecovery>::GetInstance()->GetRecoverySeconds(), 600);
}

// Reading and checking a profile remember the last texts: another text must
// still be read as itself, a text read again give its own values again, and
// a broken text after a good one still be refused.
TEST_F(UserDataTest, RememberedProfileTextsAnswerOnlyForThemselves) {
  const std::string a = ProfileFile("Gold=\"11\" SelectedMap=\"2\"");
  const std::string b = ProfileFile("Gold=\"22\"");
  UserData u;
  ASSERT_TRUE(DaUserData::FromText(a, u));
  EXPECT_EQ(u.GetGolds(), 11);
  ASSERT_TRUE(DaUserData::FromText(b, u));
  EXPECT_EQ(u.GetGolds(), 22);
  EXPECT_EQ(u.GetSelectedMap(), 2);  // kept: b does not name it
  // This change lies between two reads of the same text. Reading "a" again must put SelectedMap
  // back to 2, so a remembered text still has to write its values into the object.
  u.SetSelectedMap(7);
  ASSERT_TRUE(DaUserData::FromText(a, u));
  EXPECT_EQ(u.GetGolds(), 11);
  EXPECT_EQ(u.GetSelectedMap(), 2);
  // The first half of a valid text must be refused although the whole text was accepted just
  // before. The whole text must then be accepted again, so a failure doesn't stick to it.
  EXPECT_FALSE(DaUserData::FromText(a.substr(0, a.size() / 2), u));
  EXPECT_TRUE(DaUserData::FromText(a, u));

  // Asked twice in a row so that a remembered answer is compared with the first one.
  EXPECT_TRUE(DaUserData::IsProfileText(a));
  EXPECT_TRUE(DaUserData::IsProfileText(a));
  std::string broken = a;
  // Changes one letter in the opening tag and keeps the length, so the text differs from the
  // remembered one by a single byte. An answer recalled by length or by a partial comparison would
  // be wrong here.
  broken[broken.find("UserData")] = 'X';
  EXPECT_FALSE(DaUserData::IsProfileText(broken));
  EXPECT_FALSE(DaUserData::IsProfileText(a.substr(0, a.size() / 2)));
  EXPECT_TRUE(DaUserData::IsProfileText(b));
  EXPECT_TRUE(DaUserData::IsProfileText(a));
}
