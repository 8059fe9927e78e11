// The lottery's draws, the prize mapping, and the lottery scene's boxes and
// chance purchase on the real content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "app/TextTypewrite.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "data/TableLootBonus.h"
#include "data/TableLootItem.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "entity/EffectHelper.h"
#include "entity/EntityCache.h"
#include "entity/FactoryHooks.h"
#include "entity/RoleCache.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "player/UserData.h"
#include "rewards/LotteryCalc.h"
#include "rewards/ObtainItem.h"
#include "rewards/SceneLottery.h"
#include "rewards/UiLottery.h"
#include "rewards/UiLotteryChance.h"

namespace {

// A group (Diamond, Rate 500), (role, Rate 800), (Gold, Rate 1000).
class LotteryDraw : public ::testing::Test {
 protected:
  // Rates within a group are running upper bounds out of 1000, not separate weights: 500, 800,
  // 1000 means shares of 500, 300 and 200. The bonus table is emptied and refilled, while the item
  // table keeps its rows and only has "9" set to a role. Both are shared singletons, so copies are
  // taken first and put back in TearDown.
  void SetUp() override {
    auto* bonus = TableLootBonus::GetInstance();
    saved_ = *bonus;
    savedItems_ = *TableLootItem::GetInstance();
    bonus->clear();
    (*bonus)["G,1"] = {"G,1", "1", 5, 500, "d"};
    (*bonus)["G,2"] = {"G,2", "9", 1, 800, "r"};
    (*bonus)["G,3"] = {"G,3", "2", 30, 1000, "g"};
    // Rates that fall back, and end below 1000.
    (*bonus)["F,1"] = {"F,1", "1", 1, 600, "d"};
    (*bonus)["F,2"] = {"F,2", "2", 7, 300, "g"};
    (*bonus)["F,3"] = {"F,3", "9", 1, 700, "r"};
    (*TableLootItem::GetInstance())["9"] = {"9", "Role", "n", "d", "PlayerRoleBat"};
  }
  void TearDown() override {
    *TableLootBonus::GetInstance() = saved_;
    *TableLootItem::GetInstance() = savedItems_;
  }
  TableLootBonus saved_;
  TableLootItem savedItems_;
};

// A bound belongs to the next row: 499 still gives Diamond and 500 already gives the role.
TEST_F(LotteryDraw, PrimaryAndSubstituteDrawsFollowTheRates) {
  struct Case {
    long x;
    const char* name;
  } primary[] = {{0, "Diamond"}, {499, "Diamond"}, {500, "PlayerRoleBat"}, {799, "PlayerRoleBat"}, {800, "Gold"}, {999, "Gold"}};
  for (const Case& c : primary) EXPECT_EQ(LotteryCalc::GetLoct1("G", c.x).name, c.name) << c.x;
  long range = 0;
  struct Sub {
    long x;
    const char* name;
  } subs[] = {{499, "Diamond"}, {500, "Gold"}, {699, "Gold"}};
  for (const Sub& s : subs) {
    // The second draw leaves roles out and asks the callback for a number below the remaining
    // total. Without the role the shares are 500 and 200, so the range is 700 and Gold starts at
    // 500 instead of 800.
    LotteryRetItem r = LotteryCalc::GetLoct2("G", [&](long n) {
      range = n;
      return s.x;
    });
    EXPECT_EQ(r.name, s.name) << s.x;
    EXPECT_EQ(range, 700) << "the role's 300 are left out";
  }
  EXPECT_EQ(LotteryCalc::GetLoct1("G", 800).count, 30);
  // An unknown group yields the "Empty" item and not an error.
  EXPECT_EQ(LotteryCalc::GetLoct1("Nothing", 10).name, "Empty");
}

TEST_F(LotteryDraw, RatesThatFallBackGiveEmptyRatherThanNegativeWeights) {
  // Weights 600, 0 (falls back), 100 (role, removed): range 900.
  long range = 0;
  // The range is noted while the draw runs, so it may only be checked after a call to this helper.
  auto at = [&](long x) {
    return LotteryCalc::GetLoct2("F", [&](long n) {
      range = n;
      return x;
    });
  };
  EXPECT_EQ(at(0).name, "Diamond");
  EXPECT_EQ(range, 900);
  EXPECT_EQ(at(599).name, "Diamond");
  // Diamond covers 0 to 599, and the row that falls back covers nothing. The numbers from 600 to
  // 899 therefore belong to no row and give "Empty".
  EXPECT_EQ(at(600).name, "Empty");
  EXPECT_EQ(at(899).name, "Empty");
  // The direct draw has the same gap: 950 lies above the group's highest rate, 700.
  EXPECT_EQ(LotteryCalc::GetLoct1("F", 950).name, "Empty");
}

TEST(ObtainItemRules, SpriteIdsCreditsAndRoles) {
  EXPECT_EQ(ObtainItem::SpriteId("Diamond", "1"), "diamond_1");
  EXPECT_EQ(ObtainItem::SpriteId("Gold", "2"), "gold_2");
  EXPECT_EQ(ObtainItem::SpriteId("GrowthMaterial1", "3"), "growth_material_1_3");
  EXPECT_EQ(ObtainItem::SpriteId("GrowthMaterial2", "4"), "growth_material_2_4");
  EXPECT_EQ(ObtainItem::SpriteId("PlayerRoleBat", "x"), "");
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetGolds(0);
  // False means that nothing was credited: "None" and "Empty" stand for no prize.
  EXPECT_FALSE(ObtainItem::Credit("None", 5));
  EXPECT_FALSE(ObtainItem::Credit("Empty", 5));
  EXPECT_TRUE(ObtainItem::Credit("Gold", 30));
  EXPECT_EQ(profile->GetGolds(), 30);
  UserData::RoleMap roles = profile->GetOwnedRoles();
  roles["PlayerRoleFox"] = RoleInfo("PlayerRoleFox", 4);
  // The role is removed first because the profile singleton may already own it, and the grade 1
  // below must come from a new grant.
  roles.erase("PlayerRoleBat");
  profile->SetOwnedRoles(roles);
  EXPECT_TRUE(ObtainItem::Credit("PlayerRoleFox", 1));
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleFox").Grade, 4) << "an owned role keeps its grade";
  EXPECT_TRUE(ObtainItem::Credit("PlayerRoleBat", 1));
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleBat").Grade, 1);
}

TEST(TextTypewriteRules, EmptyTextEndsAtOnceAndCharactersAreWhole) {
  engine::ui::Text* label = engine::ui::Text::create();
  ASSERT_NE(label, nullptr);
  int ends = 0;
  // With no characters to show, the end callback runs inside this call even though a duration of
  // two seconds is given.
  TextTypewrite::StartByDuration(label, "", 2.f, [&] { ++ends; });
  EXPECT_EQ(ends, 1);
  // Counts characters and not bytes: the middle one takes three bytes in UTF-8, so the text has
  // five bytes but three characters. Cutting by bytes could split it.
  EXPECT_EQ(TextTypewrite::CharacterCount("a中b"), 3u);
  EXPECT_EQ(TextTypewrite::Prefix("a中b", 2), "a中");
  engine::AutoreleasePool::getInstance()->clear();
}

// Runs the real lottery scene on the game content with its own save directory. The singletons
// outlive a test, so TearDown resets them and removes the directory.
class LotteryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("qm_lottery_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    SceneNavigator::Get().Reset();
    // Replaces the trip to the world map with a counter, so leaving the scene can be checked
    // without loading another one. It is set after the navigator's Reset.
    SceneNavigator::Get().toWorldMap = [this] { ++toMap_; };
    GameState::GetInstance()->Reset();
    GameState::GetInstance()->Id = "1";
  }
  void TearDown() override {
    SceneNavigator::Get().Reset();
    GameplaySlots::Get().Reset();
    FactoryHooks::Clear();
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }
  // Advances the game in steps of 1/60 second without real waiting, so timed actions run at the
  // same frames in each run.
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.f / 60.f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  }
  // Runs 1.5 seconds of frames after the switch so that the scene is in place before a test taps
  // anything. Returns null if creation failed, so callers check the result first.
  SceneLottery* Enter() {
    SceneLottery* scene = SceneLottery::create();
    if (scene != nullptr) engine::Director::getInstance()->replaceScene(scene);
    Frames(1.5f);
    return scene;
  }
  std::filesystem::path dir_;
  int toMap_ = 0;
  engine::LogCapture quiet_;
};

TEST_F(LotteryScene, NineOpenedBoxesRefillTwoSecondsLater) {
  UserData* profile = Singleton<UserData>::GetInstance();
  // Chances are set before entering, as the scene's exit button depends on them: it is absent
  // while any are held.
  profile->SetLotteryChance(9);
  SceneLottery* scene = Enter();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(SceneLottery::CanShow());
  UiLottery* board = scene->GetBoard();
  EXPECT_EQ(UiDriver::Find("btnExit"), nullptr) << "no way out while chances are held";
  for (int i = 1; i <= 9; ++i) {
    UiDriver::TapNode(board->GetBox(std::to_string(i)));
    Frames(0.05f);
  }
  EXPECT_EQ(profile->GetLotteryChance(), 0);
  EXPECT_EQ(board->OpenedCount(), 9u);
  // The refill comes two seconds after the ninth box. At about 1.5 seconds the boxes must still be
  // open, and at about 3.5 seconds they must be closed again.
  Frames(1.5f);
  EXPECT_EQ(board->OpenedCount(), 9u);
  Frames(2.f);
  EXPECT_EQ(board->OpenedCount(), 0u) << "refilled";
  EXPECT_FALSE(board->IsSwitching());
  ASSERT_NE(UiDriver::Find("btnExit"), nullptr);
  ASSERT_TRUE(UiDriver::Tap("btnExit"));
  EXPECT_EQ(toMap_, 1);
  EXPECT_EQ(SceneLottery::GetExitType(), "Exit");
}

TEST_F(LotteryScene, ChancesCostTheirPriceInDiamonds) {
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetLotteryChance(0);
  profile->SetDiamonds(29);
  SceneLottery* scene = Enter();
  ASSERT_NE(scene, nullptr);
  UiLotteryChance* chance = scene->GetChance();
  // The price is taken from the panel and not written here, so the test holds when the content
  // changes it.
  const int price = chance->GetPrice();
  ASSERT_GT(price, 0);
  // One diamond short is the closest refusal. The exact price then has to be enough and leave 0
  // diamonds.
  profile->SetDiamonds(price - 1);
  EXPECT_FALSE(chance->OnClickAddLotteryChance());
  EXPECT_EQ(profile->GetLotteryChance(), 0);
  profile->SetDiamonds(price);
  ASSERT_NE(UiDriver::Find("btnAddLotteryChance"), nullptr);
  ASSERT_TRUE(UiDriver::Tap("btnAddLotteryChance"));
  EXPECT_EQ(profile->GetDiamonds(), 0);
  // One purchase adds three chances.
  EXPECT_EQ(profile->GetLotteryChance(), 3);
  Frames(0.5f);
  EXPECT_EQ(UiDriver::Find("btnExit"), nullptr) << "the exits hide again";
}

}  // namespace
