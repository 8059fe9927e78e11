// The world map's rules on their own: what counts as a tap, how far the map
// scrolls, how the gradients blend, how the level nodes sort and take taps,
// where the avatar goes, when the back key opens the exit, what the gates
// ask for, the boss entry's day, and the header's numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "common/GameClock.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CiLevelEnterCondition.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/UserData.h"
#include "worldmap/ColorGradual.h"
#include "worldmap/ColorGradual2.h"
#include "worldmap/NumberRoll.h"
#include "worldmap/PlayerMapAvatar.h"
#include "worldmap/TextTemplate.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiHeader.h"
#include "worldmap/UiHeaderEnergy.h"
#include "worldmap/UiLevelBossEntry.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelNode.h"
#include "worldmap/UiWorldMap.h"
#include "worldmap/WorldMapKeyboard.h"

namespace {
using engine::Vec2;

// Gives every test a freshly reset director with an empty running scene, and a writable directory
// apart from the real one. The singletons live longer than a test, so a test that changes the
// profile saves the old values first and puts them back at its end.
class WorldMapRules : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test runs in parallel processes apart. Tests within
  // one process reuse the same name one after the other, which works because the tear-down removes
  // the directory.
  void SetUp() override {
    engine::Director::getInstance()->reset();
    dir_ = std::filesystem::temp_directory_path() / ("qm_wmrules_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    scene_ = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene_);
  }
  // Some tests pin the game clock. Handing it back to the system time here stops a pinned time
  // from leaking into the next test.
  void TearDown() override {
    engine::Director::getInstance()->reset();
    GameClock::UseSystem();
    std::filesystem::remove_all(dir_);
  }
  // With a null parent the node is left unattached. The user data carries the tag text that the
  // map code reads its settings from.
  static engine::Node* NodeNamed(const std::string& name, engine::Node* parent, const std::string& userData = "") {
    engine::Node* n = engine::create<engine::Node>();
    n->setName(name);
    n->setUserData(userData);
    if (parent != nullptr) parent->addChild(n);
    return n;
  }
  // A level node as the layouts make it: touch area 96 x 96 around its origin.
  static engine::Node* LevelNode(engine::Node* panel, const std::string& id, const std::string& order, Vec2 at,
                                 const std::string& extra = "") {
    // The extra text lands just before the closing bracket, so it must bring its own leading
    // comma. Id "T" with order "3" and the test flag gives Level(LevelId="T", Order="3",
    // IsTest="True").
    engine::Node* n = NodeNamed("Level" + id, panel, "Level(LevelId=\"" + id + "\", Order=\"" + order + "\"" + extra + ")");
    n->setPosition(at);
    // A visible Nonpassed child marks the level as not passed yet, so a new node starts as
    // unpassed. A test hides the child to make the level passed.
    NodeNamed("Nonpassed", n);
    engine::Node* area = NodeNamed("Panel", n);
    // The offset is half the size, which centres the area on the node: a level at (100, 100) takes
    // touches from 52 to 148 on both axes.
    area->setPosition(Vec2(-48, -48));
    area->setContentSize(engine::Size(96, 96));
    return n;
  }
  std::filesystem::path dir_;
  engine::Scene* scene_ = nullptr;
};

// The limit is inclusive and measured in a straight line. Moving 36 on both axes would pass a
// check made axis by axis, but it is a scroll because the distance is over 50.
TEST_F(WorldMapRules, ATouchThatMovesMoreThanFiftyPointsIsAScroll) {
  const Vec2 down(100, 100);
  EXPECT_TRUE(TouchWorldMap::IsTap(down, down + Vec2(49, 0)));
  EXPECT_TRUE(TouchWorldMap::IsTap(down, down + Vec2(0, 50)));
  EXPECT_FALSE(TouchWorldMap::IsTap(down, down + Vec2(51, 0)));
  EXPECT_FALSE(TouchWorldMap::IsTap(down, down + Vec2(36, 36)));  // 50.9 diagonally
}

TEST_F(WorldMapRules, ScrollingStopsFourHundredPointsBeyondEitherEnd) {
  // The upper limit is 400 and the lower one is visible - inner - 400, here 1280 - 2560 - 400 =
  // -1680. Values between the two come back unchanged.
  const float inner = 2560, visible = 1280;
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(401, inner, visible), 400);
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(400, inner, visible), 400);
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(-100, inner, visible), -100);
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(-1680, inner, visible), -1680);
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(-1681, inner, visible), -1680);
  EXPECT_FLOAT_EQ(TouchWorldMap::ClampScrollY(-99999, inner, visible), -1680);
}

// The third argument is the height on the screen and the fourth the screen's height. Heights
// outside the screen are held at the nearer end, so a location scrolled out of view keeps a pure
// colour.
TEST_F(WorldMapRules, TheGradientTakesTheColourBeforeAtTheTopAndAfterAtTheBottom) {
  const engine::Color3B before(200, 100, 0), after(0, 100, 200);
  const float h = 1280;
  EXPECT_EQ(ColorGradual::Blend(before, after, h, h), before);
  EXPECT_EQ(ColorGradual::Blend(before, after, h + 300, h), before);
  EXPECT_EQ(ColorGradual::Blend(before, after, 0, h), after);
  EXPECT_EQ(ColorGradual::Blend(before, after, -20, h), after);
  // Half way up, each channel is the plain mean: (200 + 0) / 2, (100 + 100) / 2 and (0 + 200) / 2
  // all give 100.
  EXPECT_EQ(ColorGradual::Blend(before, after, h / 2, h), engine::Color3B(100, 100, 100));
}

TEST_F(WorldMapRules, TheGradientTintsItsNodesByWhereTheLocationStands) {
  // The location stands between two <Color> children, which supply the two ends of its gradient.
  // Other nodes are then tied to the location by its name, and an unknown name is refused.
  engine::Node* container = NodeNamed("<ColorGradual>", scene_);
  NodeNamed("<Color>", container)->setColor(engine::Color3B(255, 255, 255));
  engine::Node* location = NodeNamed("Sky", container);
  NodeNamed("<Color>", container)->setColor(engine::Color3B(55, 55, 55));
  engine::Node* tinted = NodeNamed("Ground", scene_);
  ColorGradual g;
  g.Init(container);
  EXPECT_TRUE(g.AddTinted("Sky", tinted));
  EXPECT_FALSE(g.AddTinted("Nowhere", tinted));
  // At half height both ends weigh the same, so each channel becomes (255 + 55) / 2 = 155. The
  // location itself is tinted along with the node tied to it.
  location->setPosition(Vec2(0, engine::Director::getInstance()->getVisibleSize().height / 2));
  g.Refresh();
  EXPECT_EQ(tinted->getColor(), engine::Color3B(155, 155, 155));
  EXPECT_EQ(location->getColor(), engine::Color3B(155, 155, 155));
}

TEST_F(WorldMapRules, TheMaskBlendsFromTheStartValuesWhateverItShowedBefore) {
  engine::Node* container = NodeNamed("<MapMask>", scene_);
  engine::Node* low = NodeNamed("Low", container);
  low->setColor(engine::Color3B(0, 0, 0));
  low->setOpacity(0);
  engine::Node* separator = NodeNamed("<Seperator>", container);
  engine::Node* high = NodeNamed("High", container);
  high->setColor(engine::Color3B(200, 100, 50));
  high->setOpacity(100);
  ColorGradual2 mask;
  // The start colours and opacities have to be set before this call. Refreshing overwrites the
  // very nodes they came from, so later blends must work from what was taken here.
  mask.Init(container);
  const float h = engine::Director::getInstance()->getVisibleSize().height;
  separator->setPosition(Vec2(10, h / 4));
  mask.Refresh();
  // l = 1/4: the layer before is 3/4 of the way to the one after.
  EXPECT_EQ(low->getColor(), engine::Color3B(150, 75, 37));
  EXPECT_EQ(low->getOpacity(), 75);
  // Both layers take the same blend, so no edge shows between them. Blue is 50 * 3 / 4 = 37.5, and
  // the fraction is cut off, giving 37.
  EXPECT_EQ(high->getColor(), engine::Color3B(150, 75, 37));
  EXPECT_EQ(high->getOpacity(), 75);
  // Many scroll events at the same place never drift.
  for (int i = 0; i < 20; ++i) mask.Refresh();
  EXPECT_EQ(low->getOpacity(), 75);
  EXPECT_EQ(high->getOpacity(), 75);
  // One point below the top, the layer after weighs only 1 / h, so both layers fall back almost to
  // the black, clear start of Low. Coming back to a quarter must then give the first result again.
  separator->setPosition(Vec2(10, h - 1));
  mask.Refresh();
  separator->setPosition(Vec2(10, h / 4));
  mask.Refresh();
  EXPECT_EQ(low->getOpacity(), 75);
  EXPECT_EQ(high->getColor(), engine::Color3B(150, 75, 37));
}

// The nodes are added out of order on purpose. Their orders read as b 2, z 1, a 2 and x 0, so x
// and z come first, and the tie between a and b is settled by id.
TEST_F(WorldMapRules, LevelNodesSortByOrderThenIdAndABadOrderIsReported) {
  engine::Node* panel = NodeNamed("PanelMap", scene_);
  LevelNode(panel, "b", "2", Vec2());
  LevelNode(panel, "z", "1", Vec2());
  LevelNode(panel, "a", "2", Vec2());
  LevelNode(panel, "x", "two", Vec2());
  engine::LogCapture log;
  std::vector<std::string> errors;
  auto infos = UiLevelNode::Collect(panel, false, &errors);
  ASSERT_EQ(infos.size(), 4u);
  std::vector<std::string> ids;
  for (auto& i : infos) ids.push_back(i.levelId);
  // The unreadable order counts as 0 and is a data error.
  EXPECT_EQ(ids, (std::vector<std::string>{"x", "z", "a", "b"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"two\""), std::string::npos) << errors[0];
  int order = 0;
  // The whole text must be a number that fits an int, and a sign is allowed. The refused ones are
  // empty, have a trailing letter, have a fraction, or go beyond 2147483647.
  EXPECT_TRUE(UiLevelNode::ParseOrder("-3", order));
  EXPECT_EQ(order, -3);
  for (const char* bad : {"", "3x", "1.5", "99999999999"}) EXPECT_FALSE(UiLevelNode::ParseOrder(bad, order)) << bad;
}

TEST_F(WorldMapRules, TapsTakeTheFirstOpenNodeAndNeverAHiddenTestLevel) {
  engine::Node* panel = NodeNamed("PanelMap", scene_);
  LevelNode(panel, "1", "1", Vec2(100, 100));
  LevelNode(panel, "2", "2", Vec2(130, 100));  // overlaps node 1
  LevelNode(panel, "T", "3", Vec2(400, 400), ", IsTest=\"True\"");
  // The error list is optional, so null is passed where the data is known to be good. The false
  // means that test levels stay hidden.
  auto infos = UiLevelNode::Collect(panel, false, nullptr);
  ASSERT_EQ(infos.size(), 3u);
  // The collected infos point at the live nodes, so a change made after collecting still counts in
  // the hit test. Index 0 is level 1 because the list is sorted by order.
  infos[0].nonpassed->setVisible(false);  // level 1 is passed, 2 is not reached
  // With the limit on, only passed levels take taps. Level 1 covers x from 52 to 148 and level 2
  // from 82 to 178, so x = 110 lies in both and the first in order wins. At x = 170 only level 2
  // is hit, and the limit shuts it.
  struct Case {
    Vec2 at;
    bool limit;
    const char* expect;  // "" = nothing
  } cases[] = {
      {Vec2(110, 100), false, "1"}, {Vec2(110, 100), true, "1"},  {Vec2(170, 100), false, "2"},
      {Vec2(170, 100), true, ""},   {Vec2(400, 400), false, ""},  {Vec2(600, 600), false, ""},
  };
  for (const Case& c : cases) {
    const UiLevelNode::LevelInfo* hit = UiLevelNode::HitTest(infos, c.at, c.limit);
    // A miss is a null pointer. It is turned into an empty string so that hits and misses compare
    // in one table.
    EXPECT_EQ(hit ? hit->levelId : std::string(), c.expect) << c.at.x << "," << c.at.y << " limit " << c.limit;
  }
  // Shown test levels take taps like the others.
  auto shown = UiLevelNode::Collect(panel, true, nullptr);
  const UiLevelNode::LevelInfo* test = UiLevelNode::HitTest(shown, Vec2(400, 400), false);
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->levelId, "T");
}

TEST_F(WorldMapRules, TheAvatarHopsFromTheLevelItLeftAndOpensTheNextUnlessItIsSeven) {
  using Plan = PlayerMapAvatar::EntryPlan;
  auto plan = [](const std::string& before, const std::string& current) {
    Plan p = PlayerMapAvatar::PlanEntry(before, current);
    // Both halves are joined into one string for comparing: "5>6" shows the avatar at 5 and moves
    // it to 6, while "5>" means it stands still.
    return p.showAt + ">" + p.moveTo;
  };
  // Without an earlier level, or when it equals the current one, there is nowhere to hop from, so
  // the avatar is placed straight on the current level.
  EXPECT_EQ(plan("", "5"), "5>");
  EXPECT_EQ(plan("5", "5"), "5>");
  EXPECT_EQ(plan("5", "6"), "5>6");
  // The start window needs both the "Next" action and a level other than 7. Any other action, the
  // empty one included, leaves the player on the map.
  EXPECT_TRUE(PlayerMapAvatar::OpensStartAfterHop("Next", "6"));
  EXPECT_FALSE(PlayerMapAvatar::OpensStartAfterHop("Next", "7"));
  EXPECT_FALSE(PlayerMapAvatar::OpensStartAfterHop("", "6"));
  EXPECT_FALSE(PlayerMapAvatar::OpensStartAfterHop("Back", "6"));
}

TEST_F(WorldMapRules, TheBackKeyOpensTheExitOnlyWhenNothingStandsAboveTheMenu) {
  engine::Node* menu = NodeNamed("Menu", scene_);
  menu->setLocalZOrder(10);
  engine::Node* start = NodeNamed("LevelStart", menu);
  start->setVisible(false);
  // LevelStart is a child of the menu but hidden, so it does not block the exit. Once it is
  // visible, the same call says no.
  EXPECT_TRUE(WorldMapKeyboard::ShouldShowUiExit(scene_, false));
  EXPECT_FALSE(WorldMapKeyboard::ShouldShowUiExit(scene_, true));  // the exit window is open
  start->setVisible(true);
  EXPECT_FALSE(WorldMapKeyboard::ShouldShowUiExit(scene_, false));
  start->setVisible(false);
  // The Guide at order 20 lies above the menu's 10 and still leaves the back key working. The
  // Window at 21 goes over both and blocks it.
  engine::Node* guide = NodeNamed("Guide", scene_);
  guide->setLocalZOrder(20);
  EXPECT_TRUE(WorldMapKeyboard::ShouldShowUiExit(scene_, false));
  NodeNamed("Window", scene_)->setLocalZOrder(21);
  EXPECT_FALSE(WorldMapKeyboard::ShouldShowUiExit(scene_, false));
  // Without a scene there is nothing to open the exit on, so the answer is no instead of a crash.
  EXPECT_FALSE(WorldMapKeyboard::ShouldShowUiExit(nullptr, false));
}

TEST_F(WorldMapRules, GatesCountRolesAndGradesAndDiamondsMustCoverTheCost) {
  UserData* profile = Singleton<UserData>::GetInstance();
  const UserData::RoleMap before = profile->GetOwnedRoles();
  const int diamonds = profile->GetDiamonds();
  UserData::RoleMap roles;
  // Role0 and Role1 get grade 3 and the other three grade 1, so the profile holds five roles, two
  // of them at grade 3.
  for (int i = 0; i < 5; ++i) roles["Role" + std::to_string(i)].Grade = i < 2 ? 3 : 1;
  profile->SetOwnedRoles(roles);
  CiLevelEnterCondition row;
  row.ConditionRoleTotal = 6;
  row.ConditionGradeRoleTotal = 2;
  row.ConditionGrade = 3;
  // Condition 1 compares the number of owned roles: 5 is short of 6. Condition 2 counts the roles
  // that meet the grade: 2 of 2 are there.
  EXPECT_FALSE(UiLevelEnterCondition::TestCondition(1, row));
  EXPECT_TRUE(UiLevelEnterCondition::TestCondition(2, row));
  row.ConditionRoleTotal = 5;
  row.ConditionGradeRoleTotal = 3;
  // The needs are now swapped, 5 of 5 roles but only 2 of 3 at the grade. Condition 3 passes
  // although the grade count is not met, so it does not demand both.
  EXPECT_TRUE(UiLevelEnterCondition::TestCondition(1, row));
  EXPECT_FALSE(UiLevelEnterCondition::TestCondition(2, row));
  EXPECT_TRUE(UiLevelEnterCondition::TestCondition(3, row));

  // Paying is all or nothing: 49 against a cost of 50 is refused and leaves the balance alone,
  // while exactly 50 is accepted and leaves 0.
  profile->SetDiamonds(49);
  EXPECT_FALSE(UiLevelEnterCondition::CostDiamond(50));
  EXPECT_EQ(profile->GetDiamonds(), 49);
  profile->SetDiamonds(50);
  EXPECT_TRUE(UiLevelEnterCondition::CostDiamond(50));
  EXPECT_EQ(profile->GetDiamonds(), 0);
  // A negative cost must be refused outright. The balance of 0 would cover it, and subtracting -5
  // would hand out 5 diamonds.
  EXPECT_FALSE(UiLevelEnterCondition::CostDiamond(-5));
  profile->SetOwnedRoles(before);
  profile->SetDiamonds(diamonds);
}

TEST_F(WorldMapRules, TheBossLevelIsFreeOncePerUtcDayEvenWithTheClockSetBack) {
  using Counts = UiLevelBossEntry::Counts;
  // An empty record means the boss was never entered, so the entry is free.
  EXPECT_TRUE(UiLevelBossEntry::IsFreeEnter({}, "2015.01.09"));
  Counts day = UiLevelBossEntry::Recorded({}, "2015.01.09");
  EXPECT_EQ(day, (Counts{{"2015.01.09", 1}}));
  EXPECT_FALSE(UiLevelBossEntry::IsFreeEnter(day, "2015.01.09"));
  // The next day is free again, and its entry replaces the old day.
  EXPECT_TRUE(UiLevelBossEntry::IsFreeEnter(day, "2015.01.10"));
  EXPECT_EQ(UiLevelBossEntry::Recorded(day, "2015.01.10"), (Counts{{"2015.01.10", 1}}));
  EXPECT_EQ(UiLevelBossEntry::Recorded(day, "2015.01.09"), (Counts{{"2015.01.09", 2}}));
  // The clock set back a day: the entry already taken is not given again.
  EXPECT_FALSE(UiLevelBossEntry::IsFreeEnter(day, "2015.01.08"));
  // Recording an earlier day returns the record unchanged. Writing that day in would drop the
  // later one and make it free again.
  EXPECT_EQ(UiLevelBossEntry::Recorded(day, "2015.01.08"), day);
  // The rule also holds across a year's end. Days are written year first with padded numbers, so
  // their text order is their date order, although month 12 is greater than month 01.
  EXPECT_FALSE(UiLevelBossEntry::IsFreeEnter({{"2016.01.01", 1}}, "2015.12.31"));

  // Today comes from the game's clock, in UTC.
  GameClock::SetNow(1420848000 - 1);  // 2015-01-09 23:59:59 UTC
  EXPECT_EQ(UiLevelBossEntry::Today(), "2015.01.09");
  // 1420848000 is exactly 16445 days of 86400 seconds, so this one second crosses midnight in UTC,
  // whatever time zone the machine is in.
  GameClock::Advance(1);
  EXPECT_EQ(UiLevelBossEntry::Today(), "2015.01.10");
  EXPECT_FALSE(UiLevelBossEntry::ShowsFor("19"));
  EXPECT_TRUE(UiLevelBossEntry::ShowsFor("20"));
}

TEST_F(WorldMapRules, ANumberRollsFromWhatItShowsAndNeverReadsTheLabel) {
  auto* label = engine::ui::Text::create();
  scene_->addChild(label);
  NumberRoll::SetShown(label, 100);
  EXPECT_EQ(label->getString(), "100");
  bool done = false;
  // The roll runs evenly from 100 to 200 in one second. Five frames of 0.1 make half of it, so the
  // label reads 150 and the callback has not run yet.
  NumberRoll::StartByDuration(label, 200, 1.0f, [&] { done = true; });
  auto* d = engine::Director::getInstance();
  for (int i = 0; i < 5; ++i) d->mainLoop(0.1f);
  EXPECT_EQ(label->getString(), "150");
  EXPECT_FALSE(done);
  // The text changed by hand is not where the next roll starts.
  label->setString("junk");
  // This roll starts at the remembered 150, so half a second later it stands at 150 + (250 - 150)
  // / 2 = 200. A null callback is accepted.
  NumberRoll::StartByDuration(label, 250, 1.0f, nullptr);
  d->mainLoop(0.5f);
  EXPECT_EQ(label->getString(), "200");
  d->mainLoop(0.5f);
  // This frame runs past the end of the roll, and the number must stay at its target and not
  // overshoot.
  d->mainLoop(0.5f);
  EXPECT_EQ(label->getString(), "250");
  long shown = 0;
  ASSERT_TRUE(NumberRoll::GetShown(label, shown));
  EXPECT_EQ(shown, 250);
  EXPECT_FALSE(done);  // the first roll was replaced before it finished
}

TEST_F(WorldMapRules, TheHeaderShowsNoTimeWhenFullAndCountsDownWhenNot) {
  // The clock is pinned so that the remaining times below come out to the second.
  GameClock::SetNow(1700000000);
  UserData* profile = Singleton<UserData>::GetInstance();
  const int energy = profile->GetEnergy(), max = profile->GetEnergyMax();
  EnergyRecovery* recovery = Singleton<EnergyRecovery>::GetInstance();
  recovery->SetRecoverySeconds(600);
  recovery->SetTime(0);
  Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(0);
  profile->SetEnergyMax(10);
  profile->SetEnergy(10);

  engine::Node* root = NodeNamed("HeaderLayout", scene_);
  engine::Node* group = NodeNamed("Energy", root);
  auto* txt = engine::ui::Text::create();
  txt->setName("txt");
  group->addChild(txt);
  auto* time = engine::ui::Text::create();
  time->setName("txtTime");
  group->addChild(time);
  NodeNamed("Infinity", group);
  {
    // The header has a scope of its own, so it is gone before the energy values are put back.
    UiHeaderEnergy header;
    header.Init(root);
    EXPECT_EQ(txt->getString(), "10/10");
    EXPECT_FALSE(time->isVisible());
    // Showing a full energy bar writes nothing (what the set-up wrote aside).
    for (const auto& f : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(f.path());
    // The directory was just emptied, so a file found after these refreshes can only come from
    // them.
    for (int i = 0; i < 3; ++i) header.Refresh();
    for (const auto& f : std::filesystem::directory_iterator(dir_)) ADD_FAILURE() << "the refresh wrote " << f.path();
    // Dropping below the maximum starts the recovery. No game time has passed yet, so the full 600
    // seconds show as 10:00.
    profile->SetEnergy(8);
    header.Refresh();
    EXPECT_EQ(txt->getString(), "8/10");
    EXPECT_TRUE(time->isVisible());
    EXPECT_EQ(time->getString(), "10:00");
    // The display's own timer counts it down, once a second.
    GameClock::Advance(1);
    // The game clock and the director's time are separate. This frame only fires the display's
    // timer, and the text is worked out from the clock moved on above: 600 - 1 = 599 seconds, or
    // 09:59.
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_EQ(time->getString(), "09:59");
    GameClock::Advance(1);
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_EQ(time->getString(), "09:58");
    // Unlimited energy shows the infinity sign and its time.
    Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(3725);
    // The remaining seconds count from this moment, so it is set to now to have all of them left.
    // 3725 is 3600 + 2 * 60 + 5, and the hours field appears because it is over an hour.
    Singleton<EnergyUnlimited>::GetInstance()->SetTime(GameClock::Now());
    header.Refresh();
    EXPECT_FALSE(txt->isVisible());
    EXPECT_TRUE(group->getChildByName("Infinity")->isVisible());
    EXPECT_EQ(time->getString(), "01:02:05");
  }
  Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(0);
  recovery->SetTime(0);
  profile->SetEnergyMax(max);
  profile->SetEnergy(energy);
}

TEST_F(WorldMapRules, AHeaderLeavesTheRegistryAndItsListenersWhenDestroyed) {
  engine::Node* root = NodeNamed("Root", scene_);
  engine::Node* layout = NodeNamed("HeaderLayout", root);
  engine::Node* gold = NodeNamed("Currency", layout);
  auto* label = engine::ui::Text::create();
  label->setName("txt");
  gold->addChild(label);
  // Other headers may already be registered, so the test compares with this count and not with
  // zero.
  const size_t before = UiHeader::GetAll().size();
  UserData* profile = Singleton<UserData>::GetInstance();
  const int golds = profile->GetGolds();
  {
    UiHeader never;  // never initialised: ignores refreshes
    UiHeader header;
    header.InitByRoot(root);
    // Both headers count, the uninitialised one too, so joining the registry happens on
    // construction and not in the init call.
    EXPECT_EQ(UiHeader::GetAll().size(), before + 2);
    profile->SetGolds(321);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshUi");
    EXPECT_EQ(label->getString(), "321");
    EXPECT_EQ(header.GetLabel(UiHeader::ComType::Gold), label);
  }
  // Leaving the scope destroyed both headers, and each must have taken itself off the list.
  EXPECT_EQ(UiHeader::GetAll().size(), before);
  // The events after it are nobody's business (no dangling listener).
  profile->SetGolds(5);
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshUi");
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshHeaderByRolling");
  // The label still hangs in the scene, so a listener left behind would have changed it to 5.
  EXPECT_EQ(label->getString(), "321");
  profile->SetGolds(golds);
}

TEST_F(WorldMapRules, ContentTemplatesAreFilledWithoutPrintf) {
  // Each placeholder takes the next argument as ready text, so %d accepts a string just as %s
  // does.
  EXPECT_EQ(TextTemplate::Fill("%s  Grade %d  Attack %d", {"Tiger", "3", "120"}), "Tiger  Grade 3  Attack 120");
  EXPECT_EQ(TextTemplate::Fill("Own %d heroes", {"6"}), "Own 6 heroes");
  // %% becomes a single percent sign, and the unsupported %n is copied as it stands and uses up no
  // argument. The second %s has no argument left and becomes empty, where printf would read beyond
  // its list.
  EXPECT_EQ(TextTemplate::Fill("100%% %n %s %s", {"a"}), "100% %n a ");
  // Flags and width are read over but not applied, so the result is 7 and not 00007.
  EXPECT_EQ(TextTemplate::Fill("%05d!", {"7"}), "7!");
  // 3599 is 59 * 60 + 59 and needs two fields. The hours field comes in at exactly 3600.
  EXPECT_EQ(UiWorldMap::FormatCountdown(3599), "59:59");
  EXPECT_EQ(UiWorldMap::FormatCountdown(3600), "01:00:00");
}

}  // namespace
