// The role-growth scene on the sample content, driven by taps: pages and
// locations, the detail window's stations, bar and buttons, the upgrade
// sequence and the diamond exchange, and the cached roles it borrows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/CiPlayerRole.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/ui/Widget.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "gameplay/RoundSimulator.h"
#include "growth/GrowthUiHelper.h"
#include "growth/PlayerRoleGrowupTouch.h"
#include "growth/ResizeContentAnimation.h"
#include "growth/SceneRoleGrowth.h"
#include "player/UserData.h"

namespace {

using V = engine::Vec2;

// Prepares the game content once for the whole suite, then gives each test the same profile and an
// empty screen to leave behind. Tests open the scene, tap it through UiDriver and step the
// director by hand, so no real time passes in the waits.
class GrowthScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's save directory.
    dir_ = std::filesystem::temp_directory_path() / ("qm_growth_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    engine::LogCapture quiet;
    // A failure here is kept in ready_, and SetUp then stops every test before it touches content
    // that was not loaded.
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    EXPECT_TRUE(ready_) << error;
  }
  static void TearDownTestSuite() {
    // The scene borrows its roles from the cache, so it has to go before the cache is cleared.
    engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
    RoleCache::GetInstance()->Clear();
    SceneNavigator::Get().Reset();
    std::filesystem::remove_all(dir_);
  }

  void SetUp() override {
    ASSERT_TRUE(ready_);
    profile = Singleton<UserData>::GetInstance();
    // Two owned roles at grade 1 and nothing to spend; each test adds what it needs. The profile
    // is a singleton and would otherwise carry over the last test's values.
    profile->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 1)},
                            {"PlayerRoleOwl", RoleInfo("PlayerRoleOwl", 1)}});
    profile->SetGrowthMaterial1(0);
    profile->SetGrowthMaterial2(0);
    profile->SetDiamonds(0);
    UiTrace::ClearHistory();
  }
  void TearDown() override {
    engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
    Frames(1);
  }

  // Use the result only while this scene is the running one; opening again means taking the new
  // pointer.
  SceneRoleGrowth::Impl* Open() {
    auto* scene = SceneRoleGrowth::create();
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr) return nullptr;
    engine::Director::getInstance()->replaceSceneNow(scene);
    Frames(2);
    return scene->GetImpl();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  }
  // Rounds to the nearest frame, so a product just below a whole number does not lose one: 0.4
  // seconds are 24 frames.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  static V CentreOfRegion(const std::shared_ptr<RoleLoc>& location) {
    const engine::Rect r = location->GetWorldRegion();
    return V(r.getMidX(), r.getMidY());
  }
  // Taps a role's location and lets the detail window pop up.
  void OpenDetail(SceneRoleGrowth::Impl* impl, const std::string& roleId) {
    auto location = impl->FindLocationOf(roleId);
    ASSERT_NE(location, nullptr) << roleId;
    UiDriver::TapAt(CentreOfRegion(location));
    Seconds(0.5f);
    ASSERT_TRUE(impl->GetDetail().IsShown());
    // The window shows the very entity of the cache, not a copy.
    ASSERT_EQ(impl->GetDetail().GetRole(), RoleCache::GetInstance()->GetRole(roleId));
  }
  // Grade of the cached entity. The profile keeps its own grade, which the tests check separately.
  static int GradeOf(const std::string& roleId) {
    return RoleCache::GetInstance()->GetRole(roleId)->FindComponent<ComGrade>()->GetGrade();
  }
  // Material 1 needed to leave the given grade. The row must exist, since the result is used
  // without a check.
  static int Cost1(const std::string& roleId, int grade) {
    return TablePlayerRoleGrowth::GetInstance()->Find(TablePlayerRoleGrowth::RowId(roleId, grade))->Material1;
  }
  static int Cost2(const std::string& roleId, int grade) {
    return TablePlayerRoleGrowth::GetInstance()->Find(TablePlayerRoleGrowth::RowId(roleId, grade))->Material2;
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
  UserData* profile = nullptr;
};

TEST_F(GrowthScene, OwnedRolesStandInColourAndUnownedOnesGreyAtGradeOneWithoutUpgrade) {
  // A cached grade other than 1 for a role the player does not own: the scene must show 1 and
  // still give the 3 back when it closes.
  RoleCache::GetInstance()->GetRole("PlayerRoleFrog")->FindComponent<ComGrade>()->SetGrade(3);
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(UiTrace::History(), std::vector<std::string>{"SceneRoleGrowth"});
  EXPECT_EQ(impl->GetCurrentColour(), "Red");

  auto tiger = impl->FindLocationOf("PlayerRoleTiger");
  auto frog = impl->FindLocationOf("PlayerRoleFrog");
  ASSERT_TRUE(tiger && frog);
  EXPECT_TRUE(tiger->GetBgEnabled()->isVisible());
  EXPECT_TRUE(tiger->GetColorMark("Red")->isVisible());
  EXPECT_FALSE(tiger->GetPlaceholder()->isVisible());
  EXPECT_EQ(GrowthUiHelper::GetText(tiger->GetGradeLabel()), "1");

  EXPECT_TRUE(frog->GetBgDisabled()->isVisible());
  EXPECT_FALSE(frog->GetBgEnabled()->isVisible());
  for (const char* colour : {"Red", "Green", "Blue", "Yellow", "Purple"})
    EXPECT_FALSE(frog->GetColorMark(colour)->isVisible()) << colour;
  EXPECT_EQ(GrowthUiHelper::GetText(frog->GetGradeLabel()), "1");
  // Kept for the checks after the scene is gone; the entity belongs to the cache and outlives the
  // scene.
  Entity* frogRole = frog->GetRole();
  auto* skeleton = frogRole->FindComponent<ComSkeletonAnimation>()->GetSkeletonAnimation();
  EXPECT_EQ(skeleton->getColor(), (engine::Color3B{102, 102, 102}));

  // The frog's page, then the frog: its window has no upgrade button.
  impl->ShowColor("Green");
  Seconds(1.f);
  OpenDetail(impl, "PlayerRoleFrog");
  EXPECT_FALSE(impl->GetDetail().Find("btnUpgrade")->isVisible());
  // Not being owned is a third state: neither an upgrade nor the note about the highest grade is
  // offered.
  EXPECT_FALSE(impl->GetDetail().Find("txtHighestGradePrompt")->isVisible());
  EXPECT_EQ(UiTrace::History().back(), "UiRoleDetal");

  // Leaving gives the cache its roles back as levels expect them.
  engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
  EXPECT_EQ(frogRole->getParent(), nullptr);
  // Levels take the same entities from the cache, so a leftover grey or parent would show up
  // there.
  EXPECT_EQ(skeleton->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(GradeOf("PlayerRoleFrog"), 3) << "the grade it had before the scene";
  EXPECT_EQ(RoleCache::GetInstance()->GetRole("PlayerRoleTiger")->getParent(), nullptr);
}

TEST_F(GrowthScene, StationsAndBarFollowTheGrade) {
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  OpenDetail(impl, "PlayerRoleTiger");
  UiGradeProgressBar& bar = impl->GetDetail().GetGradeBar();
  // With a length of zero every distance below would shrink to nothing and the checks would prove
  // little.
  ASSERT_GT(bar.GetUnitLength(), 0.f);
  // As the window opened it: grade 1, 3 units past station 1.
  EXPECT_NEAR(bar.GetBarEndWorldX(), bar.GetStation1WorldPosition().x + 3.f * bar.GetUnitLength(), 0.5f);
  struct Case {
    int grade;
    std::vector<int> reached;
    // How far the bar ends past station 1. In these cases it is the grade plus 2, as in 7 + 2 = 9,
    // except at grade 20, where the bar runs on to 27.
    int units;
  } cases[] = {{1, {1}, 3}, {7, {1, 5}, 9}, {15, {1, 5, 10, 15}, 17}, {19, {1, 5, 10, 15}, 21}, {20, {1, 5, 10, 15, 20}, 27}};
  for (const Case& c : cases) {
    // Sets the bar at once, without animation, so it can be measured in the same frame.
    bar.SetGrade(c.grade);
    for (int t : {1, 5, 10, 15, 20}) {
      const bool want = std::find(c.reached.begin(), c.reached.end(), t) != c.reached.end();
      EXPECT_EQ(bar.GetStations().IsStationReached(t), want) << "grade " << c.grade << ", station " << t;
    }
    const float want = bar.GetStation1WorldPosition().x + static_cast<float>(c.units) * bar.GetUnitLength();
    EXPECT_NEAR(bar.GetBarEndWorldX(), want, 0.5f) << "grade " << c.grade;
  }
  // Animated: half way after a quarter second, there after half a second;
  // the stations fade to the same state.
  bar.SetGrade(1);
  const float start = bar.GetBarEndWorldX();
  // Runs from 3 units to 9, so after 15 frames, a quarter second, the end stands at 6.
  bar.SetGradeAnimately(7);
  const float end = bar.GetStation1WorldPosition().x + 9.f * bar.GetUnitLength();
  Frames(15);
  EXPECT_NEAR(bar.GetBarEndWorldX(), (start + end) / 2.f, 1.f);
  // Makes 35 frames in all, past the 30 the animation takes, so this also shows that the bar does
  // not overshoot.
  Frames(20);
  EXPECT_NEAR(bar.GetBarEndWorldX(), end, 0.5f);
  EXPECT_TRUE(bar.GetStations().IsStationReached(5));
  EXPECT_FALSE(bar.GetStations().IsStationReached(10));
}

TEST_F(GrowthScene, HintsCountTheUpgradeableRolesPerColour) {
  // A second red hero, on the red page's second place.
  CiPlayerRole second = *TablePlayerRole::GetInstance()->Find("PlayerRoleTiger");
  second.Id = "PlayerRoleTigress";
  second.GrowthLoc = 2;
  TablePlayerRole::GetInstance()->emplace(second.Id, second);
  for (const CiPlayerRoleGrowth* row : TablePlayerRoleGrowth::GetInstance()->GradesOf("PlayerRoleTiger")) {
    CiPlayerRoleGrowth copy = *row;
    // The id has to be rebuilt for the new role: under the old one emplace would find the tiger's
    // row and insert nothing.
    copy.Id = TablePlayerRoleGrowth::RowId(second.Id, row->Grade);
    TablePlayerRoleGrowth::GetInstance()->emplace(copy.Id, copy);
  }
  profile->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 1)},
                          {"PlayerRoleTigress", RoleInfo("PlayerRoleTigress", 1)},
                          {"PlayerRoleOwl", RoleInfo("PlayerRoleOwl", 1)},
                          {"PlayerRoleFox", RoleInfo("PlayerRoleFox", 20)}});
  // Exactly one upgrade's worth. Each role is measured against the whole stock, so tiger and
  // tigress both count although only one of them could be paid for.
  profile->SetGrowthMaterial1(Cost1("PlayerRoleTiger", 1));

  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  // An empty string stands for no hint at all, which is not the same as a hint reading "0".
  auto countOn = [](engine::Node* hint) -> std::string {
    if (hint == nullptr || hint->getChildByTag(SceneRoleGrowth::kHintTag) == nullptr) return "";
    return GrowthUiHelper::GetText(GrowthUiHelper::Find(hint->getChildByTag(SceneRoleGrowth::kHintTag), "txt"));
  };
  const auto& pages = impl->GetPages();
  EXPECT_EQ(countOn(pages.at("Red").hint.get()), "2");
  EXPECT_EQ(countOn(pages.at("Blue").hint.get()), "1");
  EXPECT_EQ(countOn(pages.at("Green").hint.get()), "") << "the frog is not owned";
  EXPECT_EQ(countOn(pages.at("Yellow").hint.get()), "") << "the fox is at its highest grade";
  EXPECT_EQ(countOn(pages.at("Purple").hint.get()), "");
  EXPECT_NE(impl->FindLocationOf("PlayerRoleTigress")->GetHint()->getChildByTag(SceneRoleGrowth::kHintTag), nullptr);
  EXPECT_EQ(impl->FindLocationOf("PlayerRoleFox")->GetHint()->getChildByTag(SceneRoleGrowth::kHintTag), nullptr);

  // Spending the materials elsewhere takes every hint away.
  profile->SetGrowthMaterial1(0);
  // Changing the profile alone does not redraw the hints; the scene has to be told.
  impl->RefreshRoleInfo();
  EXPECT_EQ(countOn(pages.at("Red").hint.get()), "");
  EXPECT_EQ(impl->FindLocationOf("PlayerRoleTigress")->GetHint()->getChildrenCount(), 0u);

  // The scene goes first, then the rows it was built from. The tables serve the whole suite, so
  // later tests must not meet a second red hero.
  engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
  TablePlayerRole::GetInstance()->erase(second.Id);
  for (int g = 1; g <= 20; ++g) TablePlayerRoleGrowth::GetInstance()->erase(TablePlayerRoleGrowth::RowId(second.Id, g));
}

TEST_F(GrowthScene, OverlappingPlacesActOnTheTopmostOnlyAndNothingPassesAnOpenWindow) {
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  const auto& red = impl->GetPages().at("Red").locations;
  ASSERT_GE(red.size(), 2u);
  auto tiger = red[0];
  auto empty = red[1];
  ASSERT_EQ(tiger->GetRole(), RoleCache::GetInstance()->GetRole("PlayerRoleTiger"));
  ASSERT_EQ(empty->GetRole(), nullptr);

  // The empty place laid over the tiger's: it is drawn later, so on top.
  const V tap = CentreOfRegion(tiger);
  // Both world points are converted into the parent's space and subtracted there, so the shift
  // stays right whatever the parent's own offset or scale.
  const V shift = empty->GetNode()->getParent()->convertToNodeSpace(tap) -
                  empty->GetNode()->getParent()->convertToNodeSpace(CentreOfRegion(empty));
  empty->GetNode()->setPosition(empty->GetNode()->getPosition() + shift);
  // Without this overlap the tap would say nothing about which place is on top.
  ASSERT_TRUE(empty->GetWorldRegion().containsPoint(tap));
  UiDriver::TapAt(tap);
  Frames(2);
  EXPECT_FALSE(impl->GetDetail().IsShown()) << "the placeholder on top took the tap";
  EXPECT_TRUE(empty->GetPlaceholderTimeline()->isPlaying());

  // The tiger's place brought to the front.
  tiger->GetNode()->setLocalZOrder(5);
  UiDriver::TapAt(tap);
  Seconds(0.5f);
  ASSERT_TRUE(impl->GetDetail().IsShown());
  EXPECT_EQ(impl->GetDetail().GetRole(), tiger->GetRole());

  // Closing with the window's button: the same tap never reaches the page
  // below, so the window stays closed.
  UiDriver::TapNode(impl->GetDetail().Find("btnClose"));
  Seconds(0.5f);
  EXPECT_FALSE(impl->GetDetail().IsShown());
  // The window had taken the role's entity for itself; an entity has one parent, so closing must
  // hand it back to the place.
  EXPECT_EQ(tiger->GetRole()->getParent(), tiger->GetMount()) << "the role is back on its place";

  // A drag is no tap.
  UiDriver::Drag({tap, tap + V(60.f, 0.f)});
  Frames(2);
  EXPECT_FALSE(impl->GetDetail().IsShown());
}

TEST_F(GrowthScene, AnUpgradeSpendsRaisesSavesAndPlaysItsSequence) {
  // Three more than the upgrade costs, so the rest is neither zero nor enough for the next grade.
  profile->SetGrowthMaterial1(Cost1("PlayerRoleTiger", 1) + 3);
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  OpenDetail(impl, "PlayerRoleTiger");
  UiRoleDetal& detail = impl->GetDetail();
  ASSERT_TRUE(detail.Find("btnUpgrade")->isVisible());
  EXPECT_FALSE(detail.Find("HintCantUpgrade")->isVisible());
  EXPECT_EQ(GrowthUiHelper::GetText(detail.Find("txtMaterial1")), std::to_string(Cost1("PlayerRoleTiger", 1)));

  ASSERT_TRUE(UiDriver::Tap("btnUpgrade"));
  // One frame is enough: spending and saving happen before the sequence plays, so leaving halfway
  // through loses nothing.
  Frames(1);
  // Spent and raised, on disk, at the first step.
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 2);
  EXPECT_EQ(profile->GetGrowthMaterial1(), 3);
  // Emptied in memory, so the grade 2 below has to come from the save.
  profile->SetOwnedRoles({});
  profile->Load();
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);
  EXPECT_EQ(profile->GetGrowthMaterial1(), 3);
  auto* upgradeButton = dynamic_cast<engine::ui::Widget*>(detail.Find("btnUpgrade"));
  EXPECT_FALSE(upgradeButton->isEnabled()) << "operations wait for the sequence";
  // No skin change: waits of 1 + 0.5 + 0.5 + 0.5 seconds.
  Seconds(2.3f);
  EXPECT_TRUE(detail.GetUpgradeController().IsRunning());
  Seconds(0.4f);
  EXPECT_FALSE(detail.GetUpgradeController().IsRunning());
  EXPECT_TRUE(upgradeButton->isEnabled());
  Seconds(0.6f);
  // The labels on the page and in the overview are compared after the sequence, when they have
  // caught up with the grade.
  EXPECT_EQ(GrowthUiHelper::GetText(impl->FindLocationOf("PlayerRoleTiger")->GetGradeLabel()), "2");
  EXPECT_EQ(GrowthUiHelper::GetText(detail.GetOverview().Find("txtLevel")), "2");
  EXPECT_TRUE(detail.Find("HintCantUpgrade")->isVisible()) << "3 left is not enough for grade 3";

  // An upgrade into a new form waits a second longer before the grade.
  profile->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 4)}});
  // Profile and cached entity each hold a grade, so both are set to 4 to keep them in step.
  RoleCache::GetInstance()->GetRole("PlayerRoleTiger")->FindComponent<ComGrade>()->SetGrade(4);
  profile->SetGrowthMaterial1(Cost1("PlayerRoleTiger", 4));
  profile->SetGrowthMaterial2(Cost2("PlayerRoleTiger", 4));
  // Role and materials changed behind the open window, which has to read them again before its
  // button is right.
  detail.Refresh();
  // One step before a new form the button carries a different text.
  EXPECT_EQ(GrowthUiHelper::GetText(detail.Find("btnUpgrade")->getChildByName("txt")),
            GrowthUiHelper::Localised("ui_role_detal_upgrade_btn_2"));
  // Called directly instead of by a tap; the sequence is the same one.
  detail.Upgrade();
  EXPECT_TRUE(detail.GetUpgradeController().SkinChanges());
  // The extra second makes 3.5 in all: still running at 3.3, finished by 3.7.
  Seconds(3.3f);
  EXPECT_TRUE(detail.GetUpgradeController().IsRunning());
  Seconds(0.4f);
  EXPECT_FALSE(detail.GetUpgradeController().IsRunning());
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 5);
  // Grade 5 is where the second form begins.
  EXPECT_EQ(detail.GetForms().GetCurrentForm(), 2);
}

TEST_F(GrowthScene, MissingMaterialsAreOfferedForDiamondsAndTheUpgradeFollows) {
  const int need1 = Cost1("PlayerRoleTiger", 1);
  // Four short of the cost, and the five diamonds are too few for the price, which is asserted
  // below.
  profile->SetGrowthMaterial1(need1 - 4);
  profile->SetDiamonds(5);
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  OpenDetail(impl, "PlayerRoleTiger");
  UiRoleDetal& detail = impl->GetDetail();
  UiDiamondExchangeIntoMaterial& exchange = detail.GetExchange();

  ASSERT_TRUE(UiDriver::Tap("btnUpgrade"));
  Seconds(0.5f);
  ASSERT_TRUE(exchange.IsShown());
  EXPECT_EQ(UiTrace::History().back(), "UiDiamondExchangeIntoMaterial");
  EXPECT_EQ(GrowthUiHelper::GetText(GrowthUiHelper::Find(exchange.GetRoot(), "txtMissingMaterial1")), "4");
  EXPECT_FALSE(GrowthUiHelper::Find(exchange.GetRoot(), "RootMaterial2")->isVisible()) << "nothing of material 2 missing";
  // Taken from the offer and not written out, since the exchange rows of the content decide it.
  const int price = exchange.GetOffer().price;
  ASSERT_GT(price, 5);
  EXPECT_EQ(GrowthUiHelper::GetText(GrowthUiHelper::Find(exchange.GetRoot(), "txtNeededDiamonds")), std::to_string(price));

  // Too few diamonds: nothing changes, the offer stays.
  ASSERT_TRUE(UiDriver::Tap("btnOK"));
  Frames(2);
  EXPECT_TRUE(exchange.IsShown());
  EXPECT_EQ(profile->GetDiamonds(), 5);
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 1);

  // Enough: bought, saved, and the upgrade runs without another tap.
  profile->SetDiamonds(price + 1);
  ASSERT_TRUE(UiDriver::Tap("btnOK"));
  Frames(2);
  EXPECT_FALSE(exchange.IsShown());
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 2);
  EXPECT_EQ(profile->GetDiamonds(), 1);
  // The 4 bought fill the stock up to the cost, and the upgrade spends all of it.
  EXPECT_EQ(profile->GetGrowthMaterial1(), 0);
  // The 1 expected after Load must come from the save and not from memory.
  profile->SetDiamonds(0);
  profile->Load();
  EXPECT_EQ(profile->GetDiamonds(), 1);
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);
}

TEST_F(GrowthScene, TheDegradeButtonShowsOnlyWhenTheSettingAsksAndGivesNothingBack) {
  SceneRoleGrowth::Impl* impl = Open();
  ASSERT_NE(impl, nullptr);
  EXPECT_FALSE(impl->GetDetail().Find("btnDegrade")->isVisible()) << "ShowDegrade is off in the sample content";

  auto* general = Singleton<CfgGeneral>::GetInstance();
  // Set before Open, as the scene built there has to see it, and put back right after, ahead of
  // the assertion that could end the test early. The setting is shared by the whole suite.
  general->ShowDegrade = true;
  profile->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 3)}});
  profile->SetGrowthMaterial1(7);
  impl = Open();
  general->ShowDegrade = false;
  ASSERT_NE(impl, nullptr);
  OpenDetail(impl, "PlayerRoleTiger");
  ASSERT_TRUE(UiDriver::Tap("btnDegrade"));
  // Time for the degrade to reach the label on the page as well as the role.
  Frames(40);
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 2);
  EXPECT_EQ(GrowthUiHelper::GetText(impl->FindLocationOf("PlayerRoleTiger")->GetGradeLabel()), "2");
  profile->SetOwnedRoles({});
  profile->Load();
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);
  // The 7 held before are still 7: going down a grade refunds none of what the upgrade cost.
  EXPECT_EQ(profile->GetGrowthMaterial1(), 7);
  // Grade 1 has no grade below it.
  impl->GetDetail().Degrade();
  impl->GetDetail().Degrade();
  EXPECT_EQ(GradeOf("PlayerRoleTiger"), 1);
}

TEST(GrowthTouch, ATapEndsWithinFiftyPointsAndNotThroughAClosedGate) {
  PlayerRoleGrowupTouch touch;
  std::vector<V> taps;
  // The gate is captured by reference, so the test can close it between two touches.
  bool open = true;
  touch.onTap = [&](const V& at) { taps.push_back(at); };
  touch.accepts = [&] { return open; };
  ASSERT_TRUE(touch.Began(V(100, 100)));
  // Moved by 30 and 40, which is a distance of 50, and the limit itself still counts as a tap.
  touch.Ended(V(130, 140));  // exactly 50 away
  ASSERT_TRUE(touch.Began(V(100, 100)));
  // Moved by 31 and 40, about 50.6, so this one is dropped and the list below holds a single
  // point.
  touch.Ended(V(131, 140));
  EXPECT_EQ(taps, std::vector<V>{V(130, 140)});
  // The gate is asked when the touch begins: a refused touch is not claimed.
  open = false;
  EXPECT_FALSE(touch.Began(V(100, 100))) << "a touch begun under an open window is never claimed";
}

TEST(GrowthResize, ContentSizeMovesLinearlyAndANewerAnimationReplacesTheOlder) {
  // This test runs outside the scene fixture, so it clears the director before and after itself.
  engine::Director::getInstance()->reset();
  auto* scene = engine::create<engine::Scene>();
  engine::Director::getInstance()->replaceSceneNow(scene);
  auto* node = engine::create<engine::Node>();
  scene->addChild(node);
  node->setContentSize(engine::Size(100, 20));
  int done = 0;
  // After 30 of 60 frames both sides are half way: 100 to 200 gives 150, and 20 to 40 gives 30.
  ResizeContentAnimation::Start(node, 1.f, engine::Size(200, 40), [&] { ++done; });
  for (int i = 0; i < 30; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  EXPECT_NEAR(node->getContentSize().width, 150.f, 0.5f);
  EXPECT_NEAR(node->getContentSize().height, 30.f, 0.5f);
  // Starts from the 150 by 30 reached so far and needs 30 of the 40 frames run below. It has no
  // callback, which must be allowed.
  ResizeContentAnimation::Start(node, 0.5f, engine::Size(50, 20), nullptr);
  for (int i = 0; i < 40; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  EXPECT_FLOAT_EQ(node->getContentSize().width, 50.f);
  EXPECT_EQ(done, 0) << "the replaced animation never finishes";
  EXPECT_FALSE(ResizeContentAnimation::IsRunning(node));
  // Once finished, the animation leaves nothing attached to the node.
  EXPECT_EQ(node->getUserObject(), nullptr);
  engine::Director::getInstance()->reset();
}

}  // namespace
