// The tutorials: the in-level guide driven by an event script against a
// fake connection layer, its data, the typewriter, and the map's, growth
// scene's and level-start window's lessons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TextTypewrite.h"
#include "common/GuideSwitch.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/TextEncoding.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/CsvLoader.h"
#include "data/CsvTableConvertDialogue.h"
#include "data/CsvTableConvertGameplayGuide.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "guide/GuideBot.h"
#include "guide/LyrGameGuide.h"
#include "guide/LyrRoleGrowthGuide.h"
#include "guide/LyrWorldMapGuide.h"
#include "player/UserDataKv2.h"
#include "worldmap/GuideUiLevelStart.h"

namespace {

// Builds a table from literal rows through the real loader, so quoting and splitting behave as
// they do for a table file. A field with commas in it, such as a cell path, must arrive quoted. A
// load failure is reported, but the table is still returned.
CsvKeyedTable Rows(const std::string& header, const std::vector<std::string>& rows) {
  std::string text = "FieldOrientation=Landscape\nfree\n" + header + "\n";
  for (auto& r : rows) text += r + "\n";
  CsvKeyedTable out;
  EXPECT_TRUE(CsvLoader().LoadBytes("test.csv", text, out));
  return out;
}

// The board as a grid of 100-point cells from the origin; the connection
// layer as a recorder that plays a connection when it is long enough.
struct FakeBoard : LyrGameGuide::Board {
  // The record lives outside the board because the guide owns the board through a unique_ptr. A
  // test can therefore still read what happened after the guide and its board are gone.
  struct Log {
    bool connectionEnabled = true;
    std::vector<engine::Vec2> connecting;
    std::vector<std::vector<engine::Vec2>> played;
    int began = 0, moved = 0, ended = 0, refused = 0;
    bool highlight = true;
    bool goesOn = true;
  };
  explicit FakeBoard(Log* log) : log_(log) {}
  void SetConnectionTouchEnabled(bool enabled) override { log_->connectionEnabled = enabled; }
  bool IsConnectionTouchEnabled() const override { return log_->connectionEnabled; }
  void ForwardBegan(engine::Touch* t, engine::Event*) override {
    ++log_->began;
    // A new touch replaces the path instead of extending it, so nothing carries over from an
    // earlier drag.
    log_->connecting = {Cell(t->getLocation())};
  }
  void ForwardMoved(engine::Touch* t, engine::Event*) override {
    ++log_->moved;
    engine::Vec2 c = Cell(t->getLocation());
    // Several moves inside one cell count once, since only a change from the last cell is added.
    // Coming back to an earlier cell later does add it again.
    if (log_->connecting.empty() || !(log_->connecting.back() == c)) log_->connecting.push_back(c);
  }
  void ForwardEnded(engine::Touch*, engine::Event*, bool) override {
    ++log_->ended;
    // The minimum is read when the finger lifts, so a value the guide has written into the shared
    // configuration takes effect here. With a minimum of 4, three cells count as refused and four
    // as played.
    if (static_cast<int>(log_->connecting.size()) >= Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum)
      log_->played.push_back(log_->connecting);
    else
      ++log_->refused;
    log_->connecting.clear();
  }
  bool GetCoord(const engine::Vec2& p, engine::Vec2& cell) const override {
    // The board is 9 columns by 20 rows. A point outside it returns false and leaves the output
    // cell as it was, so callers must look at the result before they use the cell.
    if (p.x < 0 || p.y < 0 || p.x >= 900 || p.y >= 2000) return false;
    cell = Cell(p);
    return true;
  }
  // The centre of the cell, which Cell maps back to the same cell: (3, 1) gives (350, 150), and
  // that floors to (3, 1).
  engine::Vec2 WorldOf(const engine::Vec2& c) const override { return {c.x * 100 + 50, c.y * 100 + 50}; }
  void ShowMask(const std::vector<engine::Vec2>*) override {}
  void SetHighlightEnabled(bool enabled) override { log_->highlight = enabled; }
  engine::Node* GetTargetPanel() const override { return nullptr; }
  bool LevelGoesOn() const override { return log_->goesOn; }
  // Floor and not a cast to int: -50 becomes cell -1, where truncation would give 0 and put the
  // point on the board.
  static engine::Vec2 Cell(const engine::Vec2& p) { return {std::floor(p.x / 100), std::floor(p.y / 100)}; }
  Log* log_;
};

// Runs each lesson on the real tables, director and dispatcher, with only the connection layer
// faked. The connection minimum is global configuration that a guide changes during a lesson, so
// the tests keep comparing it with the value read in SetUp.
class Guide : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's profile
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("qm_guide_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    // Taken after PrepareGame and before a guide exists, so this is the configured minimum and not
    // one set by a lesson.
    configured_ = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
    UiTrace::ClearHistory();
    scene_ = engine::create<engine::Scene>();
    engine::Director::getInstance()->runWithScene(scene_);
    Frames(2);
  }
  void TearDown() override {
    // The scene goes while log_ is still alive, because guides released here may still report to
    // their board. The guide switch and the input driver are global and would otherwise carry over
    // into the next test.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    GuideSwitch::SetOn(true);
    GameplaySlots::Get().inputDriver = nullptr;
    std::filesystem::remove_all(dir_);
  }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  // Rounds down and adds one frame, so the requested time has passed at the end: 0.6 s runs 37
  // frames.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f) + 1); }
  static void Event(const char* name) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }
  // The guide tables of a test: step rows, and dialogue rows D1 ... D9.
  static void Steps(const std::vector<std::string>& rows) {
    // A step id is the level, a dot and the step number. The third column lists the cells as x,y
    // pairs separated by bars.
    CsvTableConvertGameplayGuide::Convert(Rows("Id,DialogueIds,EliminatingSequence", rows),
                                          *TableGameplayGuide::GetInstance(), "test.csv");
    // The nine lines share one text and one type, so tests can only tell them apart by index or
    // count.
    std::vector<std::string> lines;
    for (int i = 1; i <= 9; ++i) lines.push_back("D" + std::to_string(i) + ",Guide1_1,Fox");
    CsvTableConvertDialogue::Convert(Rows("Id,TextId,Type", lines), *TableDialogue::GetInstance(), "test.csv");
  }
  // The guide is handed over to the scene, and the returned pointer is only good while the scene
  // keeps it. The single frame lets the layer enter the scene before the test sends events.
  LyrGameGuide* Make(const std::string& level) {
    LyrGameGuide* guide = LyrGameGuide::create(level, std::make_unique<FakeBoard>(&log_));
    if (guide != nullptr) scene_->addChild(guide, 2);
    Frames(1);
    return guide;
  }
  // Aims at cell centres, by the same formula as WorldOf, so rounding at a cell border cannot
  // change the path.
  static void Drag(const std::vector<engine::Vec2>& cells) {
    std::vector<engine::Vec2> points;
    for (auto& c : cells) points.push_back({c.x * 100 + 50, c.y * 100 + 50});
    UiDriver::Drag(points);
  }
  // Taps the narration away and waits for the next line (or the step).
  static void TapNarration(LyrGameGuide* guide) {
    // A failed assertion leaves this helper only; the calling test carries on.
    ASSERT_TRUE(guide->GetDialogue().IsShowing());
    UiDriver::TapNode(guide->GetDialogue().GetNarration()->GetClickRegion());
    Seconds(0.6f);
  }
  int Limit() const { return Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum; }

  std::filesystem::path dir_;
  engine::Scene* scene_ = nullptr;
  FakeBoard::Log log_;
  int configured_ = 0;
};

TEST_F(Guide, StepsAreOrderedByNumberAndAnIdWithoutAStepIsIgnored) {
  // The rows are out of order on purpose. Compared as text or as a decimal, 4.10 would come before
  // 4.2, but its step number is 10, so it has to end up last.
  Steps({"4.10,D3,", "4.2,D2,\"1,1|2,1\"", "4.1,\"D1,D2\",\"2,4|3,4|4,4\"", "NoStep,D1,\"1,1|1,2|1,3\""});
  LyrGameGuide::GuideData data = LyrGameGuide::InitData2();
  ASSERT_EQ(data.count("4"), 1u);
  EXPECT_EQ(data.count("NoStep"), 0u);
  const auto& steps = data.at("4");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].cells, (std::vector<engine::Vec2>{{2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(steps[0].dialogue.size(), 2u);
  EXPECT_EQ(steps[0].dialogue[0].type, "Fox");
  EXPECT_EQ(steps[1].cells.size(), 2u);
  EXPECT_TRUE(steps[2].cells.empty());  // an empty sequence gives no cells
}

TEST_F(Guide, AScriptedLessonTalksGuidesTheConnectionAndThenFreesTheBoard) {
  // The first step has three lines to tap through and a path of four cells; the second has one
  // line and no path. Together they take the guide through both kinds of step.
  Steps({"9.1,\"D1,D2,D3\",\"1,1|2,1|3,1|3,2\"", "9.2,D4,"});
  LyrGameGuide* guide = Make("9");
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(log_.highlight);
  Event("OnRoundFinished");  // the opening round: only the input changes hands
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Idle);
  EXPECT_FALSE(log_.connectionEnabled);

  Event("OnTargetPromptFinished");
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Talking);
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(guide->GetDialogue().GetIndex(), static_cast<size_t>(line));
    EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Talking);
    TapNarration(guide);
  }
  ASSERT_EQ(guide->GetPhase(), LyrGameGuide::Phase::AwaitingConnection);
  // The minimum rises to the length of the path, so a shorter connection cannot complete the step.
  EXPECT_EQ(Limit(), 4);
  EXPECT_EQ(guide->GetAllowedCells().size(), 4u);
  EXPECT_TRUE(guide->GetGesture() != nullptr && guide->GetGesture()->isVisible());

  // Three of the four: refused by the connection minimum.
  Drag({{1, 1}, {2, 1}, {3, 1}});
  EXPECT_EQ(log_.refused, 1);
  EXPECT_TRUE(log_.played.empty());
  // Outside the path nothing reaches the board, not even the lift.
  const int ended = log_.ended;
  Drag({{5, 5}, {6, 5}});
  EXPECT_EQ(log_.ended, ended);
  // The whole path: played, each touch delivered once.
  const int began = log_.began;
  Drag({{1, 1}, {2, 1}, {3, 1}, {3, 2}});
  EXPECT_EQ(log_.began, began + 1);
  ASSERT_EQ(log_.played.size(), 1u);
  EXPECT_EQ(log_.played[0].size(), 4u);

  // The fake board eliminates nothing, so the test sends the events that a real round would send
  // after a connection.
  Event("OnStartEliminate");
  EXPECT_FALSE(guide->IsListening());
  EXPECT_FALSE(guide->GetGesture()->isVisible());
  Event("OnRoundFinished");
  Frames(1);
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Talking);
  // The index counts from zero, so 1 is the step 9.2.
  EXPECT_EQ(guide->GetStepIndex(), 1);
  TapNarration(guide);

  // A step that only talks: free play with the configured minimum, the
  // last step's cells forgotten and the guide out of the way.
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::FreePlay);
  EXPECT_TRUE(log_.connectionEnabled);
  EXPECT_FALSE(guide->IsListening());
  EXPECT_TRUE(guide->GetAllowedCells().empty());
  EXPECT_EQ(Limit(), configured_);
  // The guide no longer listens, and the fake layer has no touch listener of its own. A count that
  // grew here would mean the guide still forwards touches, and the real layer would then hear each
  // of them twice.
  const int forwarded = log_.began;
  Drag({{1, 1}, {2, 1}, {3, 1}});
  EXPECT_EQ(log_.began, forwarded);  // the connection layer hears it itself, once

  Event("OnStartEliminate");
  Event("OnRoundFinished");
  Frames(1);
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Ended);
  EXPECT_TRUE(log_.connectionEnabled);
  EXPECT_TRUE(log_.highlight);
  EXPECT_EQ(Limit(), configured_);
  EXPECT_TRUE(guide->CheckEnd());  // ending again changes nothing
  // The layer stays for a while after the lesson ends. From here on the guide pointer must not be
  // used.
  Seconds(LyrGameGuide::kRemoveDelay + 0.5f);
  EXPECT_EQ(LyrGameGuide::GetCurrent(), nullptr);
}

TEST_F(Guide, ATalkingStepFinishedBeforeTheOpeningRoundKeepsTheBoardFree) {
  // The first step only talks, so it can be over before the opening round is. The end of that
  // round normally takes the input away from the connection layer, which here would lock a board
  // already given free.
  Steps({"9.1,D1,", "9.2,D2,\"1,1|2,1|3,1\""});
  LyrGameGuide* guide = Make("9");
  Event("OnTargetPromptFinished");
  TapNarration(guide);
  ASSERT_EQ(guide->GetPhase(), LyrGameGuide::Phase::FreePlay);
  Event("OnRoundFinished");  // the opening round ends only now
  EXPECT_TRUE(log_.connectionEnabled);
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::FreePlay);
}

TEST_F(Guide, ALevelWithoutRowsRemovesItsLayerAndLeavesTheMinimumAlone) {
  Steps({"9.1,D1,\"1,1|2,1|3,1\""});
  // The only rows belong to level 9. The layer is still created, and it removes itself within the
  // next frames.
  LyrGameGuide* guide = Make("10");
  ASSERT_NE(guide, nullptr);
  Frames(2);
  EXPECT_EQ(LyrGameGuide::GetCurrent(), nullptr);
  EXPECT_TRUE(log_.highlight);
  EXPECT_EQ(Limit(), configured_);
}

TEST_F(Guide, LeavingMidLessonRestoresTheMinimumAndARestartSavesTheConfiguredOne) {
  // Five cells give a minimum that differs from the configured one, so a wrong restore shows.
  Steps({"9.1,D1,\"1,1|2,1|3,1|4,1|5,1\""});
  LyrGameGuide* guide = Make("9");
  Event("OnRoundFinished");
  Event("OnTargetPromptFinished");
  TapNarration(guide);
  ASSERT_EQ(Limit(), 5);
  // A restart builds the next guide while this one still stands.
  FakeBoard::Log other;
  // The second guide is created while the minimum still stands at 5. If it saved that number as
  // the configured one, it would write 5 back when it leaves. It gets its own log so the two
  // boards' records stay apart.
  engine::Scene* next = engine::create<engine::Scene>();
  LyrGameGuide* again = LyrGameGuide::create("9", std::make_unique<FakeBoard>(&other));
  next->addChild(again, 2);
  engine::Director::getInstance()->replaceScene(next);
  Frames(3);
  EXPECT_EQ(Limit(), configured_);
  // This log belongs to the first guide, which has to give the highlight back as it is torn down.
  EXPECT_TRUE(log_.highlight);
  // The new guide, left too, writes back the configured value, not 5.
  engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>());
  Frames(3);
  EXPECT_EQ(Limit(), configured_);
}

TEST_F(Guide, ALevelLostMidLessonEndsTheLessonWithTheMinimumRestored) {
  // A second step follows, so the guide has something to go on with and must find out by itself
  // that the level is over.
  Steps({"9.1,D1,\"1,1|2,1|3,1|4,1\"", "9.2,D2,"});
  LyrGameGuide* guide = Make("9");
  Event("OnRoundFinished");
  Event("OnTargetPromptFinished");
  TapNarration(guide);
  ASSERT_EQ(Limit(), 4);
  Drag({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
  Event("OnStartEliminate");
  log_.goesOn = false;  // the round's judge ends the level
  Event("OnRoundFinished");
  Frames(1);
  EXPECT_EQ(guide->GetPhase(), LyrGameGuide::Phase::Ended);
  // The line of step 9.2 must not open over a lost level.
  EXPECT_FALSE(guide->GetDialogue().IsShowing());
  EXPECT_EQ(Limit(), configured_);
  EXPECT_TRUE(log_.connectionEnabled);
}

TEST_F(Guide, LevelSixFirstStepAllowsAnyConnectionInsideTheBlock) {
  // The row names three cells, but this step opens the whole 3 by 3 block around them: x from 4 to
  // 6 and y from 12 to 14.
  Steps({"6.1,D1,\"4,13|5,13|5,14\"", "6.2,D2,"});
  LyrGameGuide* guide = Make("6");
  Event("OnRoundFinished");
  Event("OnTargetPromptFinished");
  TapNarration(guide);
  ASSERT_EQ(guide->GetPhase(), LyrGameGuide::Phase::AwaitingConnection);
  EXPECT_EQ(guide->GetAllowedCells().size(), 9u);
  for (int x = 4; x <= 6; ++x)
    for (int y = 12; y <= 14; ++y) EXPECT_EQ(guide->GetAllowedCells().count(LyrGameGuide::CellKey(x, y)), 1u) << x << "," << y;
  // Here the minimum is left alone, since the player may choose any connection within the block.
  EXPECT_EQ(Limit(), configured_);
  EXPECT_FALSE(guide->CanTouch({350, 1250}));  // (3, 12)
  EXPECT_FALSE(guide->CanTouch({-50, -50}));   // off the board: never cell (0, 0)
  // This path starts at (6, 12), which the row does not list, so it is played only because the
  // whole block is allowed.
  Drag({{6, 12}, {6, 13}, {5, 13}});
  EXPECT_EQ(log_.played.size(), 1u);
}

TEST_F(Guide, OffTheBoardIsNeverCellZeroZero) {
  // The path includes (0, 0), the cell that an unset or truncated coordinate would look like. A
  // point off the board must be refused before its cell is looked up.
  Steps({"9.1,D1,\"0,0|1,0|2,0\""});
  LyrGameGuide* guide = Make("9");
  Event("OnRoundFinished");
  Event("OnTargetPromptFinished");
  TapNarration(guide);
  EXPECT_TRUE(guide->CanTouch({50, 50}));
  EXPECT_FALSE(guide->CanTouch({-10, -10}));
  EXPECT_FALSE(guide->CanTouch({5000, 5000}));
}

TEST_F(Guide, TheRunnersPupilCompletesTheLevelOneLesson) {
  GuideSwitch::SetOn(true);
  GuideBot::Install();
  // The counter is static and may have grown in earlier tests, so only the difference is checked.
  const int before = LyrGameGuide::GetFinishedCount();
  SimRunResult r = RoundSimulator::RunLevel("1", "greedy", 1, 0.25f, 3600.0, false);
  // Winning or losing is both fine here; the lesson just must not leave the level stuck or broken.
  EXPECT_NE(r.outcome, "softlock") << r.detail;
  EXPECT_NE(r.outcome, "error") << r.detail;
  EXPECT_EQ(LyrGameGuide::GetFinishedCount(), before + 1);
  auto history = UiTrace::History();
  EXPECT_NE(std::find(history.begin(), history.end(), "LyrGameGuide"), history.end());
  EXPECT_NE(std::find(history.begin(), history.end(), "UiNarration"), history.end());
  EXPECT_EQ(Limit(), configured_);
}

TEST_F(Guide, TheTargetPointerEndsOnceAndPutsThePanelBack) {
  GameGuideTarget none;
  none.End();  // without a panel: nothing to do
  engine::Node* hud = engine::create<engine::Node>();
  engine::Node* panel = engine::create<engine::Node>();
  panel->setName("TargetPanel");
  hud->addChild(panel, 3);
  // The panel starts under the HUD at order 3. Highlighting moves it to the scene, and ending has
  // to restore both the parent and the order.
  scene_->addChild(hud, 4);
  {
    // The inner scope destroys the pointer before the last check, so the destructor is tested too:
    // it must not move a panel that has already gone back.
    GameGuideTarget target;
    target.SetTargetPanel(panel);
    target.ShowArrow();
    target.HighlightTargetPanel();
    ASSERT_NE(target.GetArrow(), nullptr);
    EXPECT_EQ(panel->getParent(), scene_);
    target.End();
    target.End();
    Seconds(1.5f);
    EXPECT_EQ(panel->getParent(), hud);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
  }
  Seconds(0.5f);
  EXPECT_EQ(panel->getParent(), hud);
}

// --- the typewriter -------------------------------------------------------------

TEST(GuideTypewriter, PrefixesNeverSplitACharacter) {
  // The characters take 1, 3, 4, 1 and 2 bytes, 11 in all. The literal is split before the b
  // because b is a hex digit and would be read as part of the \x80 escape.
  const std::string text = "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b\xC3\xA9";  // a 中 😀 b é
  size_t last = 0;
  // Runs two past the end, where the prefix must stay the whole text.
  for (size_t n = 0; n <= text.size() + 2; ++n) {
    std::string p = TextTypewrite::BytePrefix(text, n);
    EXPECT_TRUE(TextEncoding::IsUtf8(p)) << n;
    EXPECT_LE(p.size(), n);
    EXPECT_GE(p.size(), last);  // grows with the time
    EXPECT_EQ(text.compare(0, p.size(), p), 0);
    last = p.size();
  }
  // Three bytes would cut the second character after two of its three, so the prefix falls back to
  // one byte. Four bytes hold it completely.
  EXPECT_EQ(TextTypewrite::BytePrefix(text, 3), "a");
  EXPECT_EQ(TextTypewrite::BytePrefix(text, 4), "a\xE4\xB8\xAD");
  EXPECT_EQ(TextTypewrite::BytePrefix(text, text.size()), text);
}

TEST(GuideTypewriter, ThirtyChineseCharactersTypeInOnePointEightSeconds) {
  std::string line;
  for (int i = 0; i < 30; ++i) line += "\xE4\xB8\xAD";
  ASSERT_EQ(line.size(), 90u);
  EXPECT_EQ(TextTypewrite::Shown(line, 1.7f, 1.8f).size() < 90u, true);
  EXPECT_EQ(TextTypewrite::Shown(line, 1.8f, 1.8f), line);
  // Half the time gives half of the 90 bytes, and 45 is a whole number of three-byte characters,
  // so nothing is held back.
  EXPECT_EQ(TextTypewrite::Shown(line, 0.9f, 1.8f).size(), 45u);  // 15 whole characters
}

// --- the map, growth and level-start lessons --------------------------------------

TEST(GuideWorldMap, ButtonsAppearByLevel) {
  struct Case {
    // The role button comes with level 7 and the lottery button with level 8. A name that is not a
    // number shows both, as a late level does.
    const char* level;
    bool role, lottery;
  } cases[] = {{"6", false, false}, {"7", true, false}, {"8", true, true}, {"Demo", true, true}, {"1", false, false}};
  engine::Node* role = engine::create<engine::Node>();
  engine::Node* lottery = engine::create<engine::Node>();
  // The nodes are in no scene, so these references keep them alive. Clearing the pool at the end
  // gives up its share before these let go.
  engine::RefPtr<engine::Node> keepRole(role), keepLottery(lottery);
  for (const Case& c : cases) {
    LyrWorldMapGuide::ShowButtons(role, lottery, c.level);
    EXPECT_EQ(role->isVisible(), c.role) << c.level;
    EXPECT_EQ(lottery->isVisible(), c.lottery) << c.level;
  }
  engine::AutoreleasePool::getInstance()->clear();
}

TEST_F(Guide, TheGrowthSpotlightSwallowsOutsideItsTouchRadius) {
  LyrRoleGrowthGuide* layer = LyrRoleGrowthGuide::create();
  ASSERT_NE(layer, nullptr);
  scene_->addChild(layer, 1);
  engine::Node* target = engine::create<engine::Node>();
  target->setPosition(300, 400);
  scene_->addChild(target);
  Frames(1);
  // The touch at x 345 is 45 points from the target. That is outside a touch radius of 40 and
  // inside one of 60, while the lit radius of 100 covers it both times, so the touch radius alone
  // must decide.
  for (auto [radius, passes] : {std::pair{40, false}, std::pair{60, true}}) {
    LyrRoleGrowthGuide::FlowItem step;
    step.target = target;
    step.spotlightRadius = 100;
    step.touchRadius = radius;
    layer->GuideFlow(step);
    EXPECT_EQ(layer->CheckTouch({345, 400}), passes) << radius;
    // A touch that passes must not be swallowed, or the button under the overlay would never get
    // it.
    EXPECT_EQ(layer->GetSpotlight().GetListener()->isSwallowTouches(), !passes) << radius;
  }
  EXPECT_TRUE(layer->GetSpotlight().GetOverlay()->isVisible());
}

TEST(GuideLevelStart, TheGestureTakesTheFirstColourWithPagesAndAShownArrow) {
  engine::RefPtr<engine::Node> hidden(engine::create<engine::Node>()), shown(engine::create<engine::Node>()),
      right(engine::create<engine::Node>());
  hidden->setVisible(false);
  using S = GuideUiLevelStart::Selection;
  // Red has pages but no arrow shown: Green is tried next, not given up on.
  EXPECT_EQ(GuideUiLevelStart::PickTarget({S{"Red", hidden.get(), hidden.get(), 3}, S{"Green", hidden.get(), right.get(), 4}}),
            right.get());
  // Red's arrow is shown, but two pages are too few; three are enough for Blue. With both of its
  // arrows shown, the first is preferred.
  EXPECT_EQ(GuideUiLevelStart::PickTarget({S{"Red", shown.get(), right.get(), 2}, S{"Blue", shown.get(), right.get(), 3}}),
            shown.get());
  EXPECT_EQ(GuideUiLevelStart::PickTarget({S{"Red", shown.get(), right.get(), 2}}), nullptr);
  engine::AutoreleasePool::getInstance()->clear();
}

TEST_F(Guide, TheLevelStartGestureShowsOncePerProfileAndGoesAtTheFirstTouch) {
  GuideSwitch::SetOn(true);
  engine::Node* root = engine::create<engine::Node>();
  scene_->addChild(root);
  engine::Node* arrow = engine::create<engine::Node>();
  arrow->setPosition(100, 200);
  root->addChild(arrow);
  using S = GuideUiLevelStart::Selection;
  auto& strings = Singleton<UserDataKv2>::GetInstance()->Data().StringMap;
  // The flag lives in the profile's string map. Removing it makes this the first showing.
  strings.erase(GuideUiLevelStart::kKey);
  {
    // Too few pages anywhere: no gesture, and the flag stays unset.
    GuideUiLevelStart guide;
    EXPECT_FALSE(guide.Check(root, {S{"Red", arrow, nullptr, 2}}));
    EXPECT_EQ(strings.count(GuideUiLevelStart::kKey), 0u);
    // The refusal above must not use up the only showing, so the same guide still works once there
    // are enough pages.
    ASSERT_TRUE(guide.Check(root, {S{"Red", arrow, nullptr, 3}}));
    EXPECT_EQ(strings.at(GuideUiLevelStart::kKey), "true");
    ASSERT_TRUE(guide.IsShowing());
    EXPECT_EQ(guide.GetGesture()->getPosition(), engine::Vec2(100, 200));
    // The tap is far from the arrow at (100, 200): a touch anywhere ends the gesture.
    UiDriver::TapAt({600, 600});
    Frames(2);
    EXPECT_FALSE(guide.IsShowing());
  }
  // A new object has no memory of the first, so only the stored flag can refuse it.
  GuideUiLevelStart again;
  EXPECT_FALSE(again.Check(root, {S{"Red", arrow, nullptr, 3}}));
}

}  // namespace
