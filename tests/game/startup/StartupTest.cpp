// The start on the sample content: the loading screen with its thread and
// progress, the start prompt, the first run's intro and demo level, later
// runs to the world map, and every save file read on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SceneNavigator.h"
#include "app/SceneTransition.h"
#include "board/CtrlDemoLevel.h"
#include "board/GameState.h"
#include "board/BoardSlots.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/Multilanguage.h"
#include "data/TableArmatureLoadInfo.h"
#include "data/TableTexture.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/OutcomeSlots.h"
#include "outcome/GameOutcome.h"
#include "platform/Analytics.h"
#include "platform/HostMethods.h"
#include "player/DaEnergyRecovery.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/PlayerSupport.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"
#include "startup/AnimatedTitles.h"
#include "startup/AppEntry.h"
#include "startup/CtrlGameLoading.h"
#include "startup/GameStartup.h"
#include "startup/LyrGameLoading.h"
#include "startup/StartupDriver.h"

namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.f / 60.f;

class Startup : public ::testing::Test {
 protected:
  // Builds a new player's environment. The writable path is set after the FileUtils reset, which
  // would otherwise drop it, and before the test body, so that profiles saved ahead of a launch
  // land where the launch looks for them.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qm_startup_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::HostMethods::Instance().RegisterString("com/tanbrook/helper/AppInfoHelper", "GetVersionName",
                                                     [] { return std::string("9.8.7"); });
    // The version text is filled in once per process, so without this only the first test to load
    // would see it replaced.
    LyrGameLoading::ResetVersionShown();
    UiTrace::ClearHistory();
    // A player's language choice and bulletin from another test must not leak in.
    Singleton<UserDataKv>::GetInstance()->Insert("Language", "");
    Singleton<UserDataKv>::GetInstance()->Insert("ShowUiBulletin2", "");
    // A process starts as a new player until a profile says otherwise.
    Singleton<UserData>::GetInstance()->SetFirstRun(true);
    // Where the saves a test writes before the launch go.
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    engine::UserDefault::getInstance()->setFilePath((dir_ / "UserDefault.xml").string());
  }
  // The app exits before the director, files and slots it uses are reset. The thread starter and
  // progress observer are static, so they are removed to keep one test's hooks out of the next
  // launch.
  void TearDown() override {
    QuillmereAppExit();
    CtrlGameLoading::SetThreadStarter(nullptr);
    CtrlGameLoading::SetProgressObserver(nullptr);
    SceneTransition::Reset();
    engine::Director::getInstance()->reset();
    SceneNavigator::Get().Reset();
    OutcomeSlots::Get().makePresenter = nullptr;
    BoardSlots::Get().launchLevel = nullptr;
    Singleton<UserDataKv>::GetInstance()->Insert("Language", "");
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    platform::Analytics::Instance().Reset();
    fs::remove_all(dir_);
  }
  // An ASSERT inside a helper leaves just the helper. The failure is recorded, but the calling
  // test goes on with its next line.
  void Launch() {
    std::string why;
    ASSERT_TRUE(StartupDriver::Launch(QM_CONTENT_DIR, dir_.string(), 1, why)) << why;
  }
  // Launch, and frames until the start prompt waits (or the loading stops).
  void LaunchToPrompt() {
    Launch();
    ASSERT_TRUE(StartupDriver::WaitForStartPrompt(kFrame, 30.0)) << "the start prompt never came";
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
  }
  static bool Opened(const std::string& name) {
    auto h = UiTrace::History();
    return std::find(h.begin(), h.end(), name) != h.end();
  }
  // Returns a marker text instead of failing when the screen or the node is missing, so a
  // comparison in a test prints what was absent.
  static std::string Text(const char* name) {
    LyrGameLoading* loading = StartupDriver::Loading();
    if (loading == nullptr) return "<no loading screen>";
    auto* text = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekNodeByName(loading->GetLayout(), name));
    return text != nullptr ? text->getString() : "<no " + std::string(name) + ">";
  }
  // Saves a profile of start values into the test's directory, which makes the next launch read it
  // instead of treating the player as new. The singleton keeps the same values in memory.
  void WriteProfile(bool firstRun) {
    UserData* user = Singleton<UserData>::GetInstance();
    user->ApplyStartValues(PlayerSupport::General());
    user->SetFirstRun(firstRun);
    ASSERT_TRUE(user->Save());
  }
  // Frames until the running scene has the name and no cover is up.
  static bool WaitForScene(const std::string& name, int frames = 2000) {
    // Looks first and then runs a frame, so a call with frames = 1 checks once, advances one frame
    // and returns false without looking again. The default of 2000 frames is about 33 s of game
    // time.
    for (int i = 0; i < frames; ++i) {
      engine::Scene* s = engine::Director::getInstance()->getRunningScene();
      if (s != nullptr && s->getName() == name && !SceneTransition::IsCovered()) return true;
      Frames(1);
    }
    return false;
  }
  fs::path dir_;
};

// Each row gives weight, total, done and base, then the expected progress and new base. For 26 of
// 27 items with weight 10 and base 1, 26 / 27 * 10 is 9.63, cut to 9, so progress is 10 and the
// base stays 1. At 27 of 27 the full 10 is added and the base itself moves to 11, where the next
// phase starts.
TEST(ProgressRule, TruncatesTheFloatPartAndCommitsAFinishedPhase) {
  struct Case {
    int weight, total, done, base;
    int progress, baseAfter;
  } cases[] = {
      {10, 27, 0, 1, 1, 1},     {10, 27, 1, 1, 1, 1},      {10, 27, 3, 1, 2, 1},   {10, 27, 26, 1, 10, 1},
      {10, 27, 27, 1, 11, 11},  {20, 7, 1, 14, 16, 14},    {20, 7, 7, 14, 34, 34}, {65, 7, 3, 34, 61, 34},
      {65, 7, 7, 34, 99, 99},   {20, 3, 1, 14, 20, 14},    {20, 3, 2, 14, 27, 14},
      // 3 / 10 * 10 is 3.0000002 in float: still 3; 7 / 10 * 10 is 7.0000005.
      {10, 10, 3, 0, 3, 0},     {10, 10, 7, 0, 7, 0},
      // 1 / 3 * 3 is exactly 1 in float, so the phase is done.
      {3, 3, 3, 5, 8, 8},       {1, 3, 1, 0, 0, 0},
      // A phase without items is done at once.
      {20, 0, 0, 14, 34, 34},
  };
  for (const auto& c : cases) {
    // ProgressRule changes the base it is given, so it works on a copy and the row keeps its start
    // value for the messages.
    int base = c.base;
    EXPECT_EQ(CtrlGameLoading::ProgressRule(base, c.weight, c.total, c.done), c.progress)
        << c.weight << " " << c.total << " " << c.done << " " << c.base;
    EXPECT_EQ(base, c.baseAfter) << c.weight << " " << c.total << " " << c.done << " " << c.base;
  }
}

// A saved language counts only if it is loaded: "Klingon" falls through to the system's language.
// "zh-CN" is taken as Chinese, and an unknown system language such as French gives English. If
// English is not loaded either, the one that is loaded is used, and with nothing loaded the result
// is empty.
TEST(StartLanguage, TheSavedChoiceHoldsElseTheSystemsLanguage) {
  const std::vector<std::string> both = {"English", "Chinese"};
  struct Case {
    const char* saved;
    const char* system;
    std::vector<std::string> loaded;
    const char* chosen;
  } cases[] = {
      {"Chinese", "English", both, "Chinese"}, {"English", "Chinese", both, "English"},
      {"", "Chinese", both, "Chinese"},        {"", "zh-CN", both, "Chinese"},
      {"", "French", both, "English"},         {"Klingon", "English", both, "English"},
      {"", "English", {"Chinese"}, "Chinese"}, {"", "English", {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameStartup::ChooseLanguage(c.saved, c.system, c.loaded), c.chosen) << c.saved << "/" << c.system;
}

TEST_F(Startup, ProgressPassesItsMilestonesAndTheScreenFinishesOnlyAtOneHundred) {
  std::mutex m;
  std::vector<int> seen;
  CtrlGameLoading::SetProgressObserver([&](int p) {
    // Loading uses a second thread, so the list is locked both here and where the test reads it.
    std::lock_guard<std::mutex> lock(m);
    seen.push_back(p);
  });
  Launch();
  bool finishedEarly = false, versionBefore15 = false;
  std::string versionAt15;
  // Looks at the screen after every frame, because the conditions below concern moments that are
  // gone by the time the prompt waits. The limit of 3000 frames is 50 s of game time.
  for (int i = 0; i < 3000; ++i) {
    Frames(1);
    LyrGameLoading* loading = StartupDriver::Loading();
    ASSERT_NE(loading, nullptr);
    const int p = loading->GetCtrl()->GetProgress();
    if (p < 100 && loading->IsWaitingForTap()) finishedEarly = true;
    // Notes a filled-in version text that appears before progress 15. A text still containing "Var
    // : " does not count.
    if (p < 15 && Text("txtVersion").find("9.8.7") != std::string::npos &&
        Text("txtVersion").find("Var : ") == std::string::npos)
      versionBefore15 = true;
    // Keeps the first text seen at 15 or above, so later changes do not alter what is compared.
    if (p >= 15 && versionAt15.empty()) versionAt15 = Text("txtVersion");
    if (loading->IsWaitingForTap()) break;
  }
  ASSERT_TRUE(StartupDriver::Loading()->IsWaitingForTap());
  EXPECT_FALSE(finishedEarly) << "OnFinishLoad before 100";
  EXPECT_FALSE(versionBefore15);
  EXPECT_EQ(versionAt15, "Version 9.8.7") << "the layout's text, its {VersionName} replaced";
  // Once per process: a text put back is not replaced again.
  auto* version = dynamic_cast<engine::ui::Text*>(
      engine::ui::Helper::seekNodeByName(StartupDriver::Loading()->GetLayout(), "txtVersion"));
  version->setString("{VersionName}");
  Frames(10);
  EXPECT_EQ(Text("txtVersion"), "{VersionName}");

  std::lock_guard<std::mutex> lock(m);
  // Sorted allows repeats but no step back. The milestones are then picked out by value: 1 + 10
  // gives 11, 14 + 20 gives 34 and 34 + 65 gives 99, the same weights as in the ProgressRule rows.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  std::vector<int> milestones;
  for (int p : {1, 11, 12, 13, 14, 34, 99, 100})
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) milestones.push_back(p);
  EXPECT_EQ(milestones, (std::vector<int>{1, 11, 12, 13, 14, 34, 99, 100}));
  EXPECT_EQ(Text("txtProgress"), "100 %");
  EXPECT_TRUE(Opened("SceneLoading"));
}

TEST_F(Startup, WithoutTexturesAndArmaturesProgressJumpsFrom14To100) {
  std::vector<int> seen;
  // The thread's work here, then the two tables emptied.
  CtrlGameLoading::SetThreadStarter([](std::function<void()> work) {
    work();
    TableTexture::GetInstance()->clear();
    TableArmatureLoadInfo::GetInstance()->clear();
    return true;
  });
  CtrlGameLoading::SetProgressObserver([&](int p) { seen.push_back(p); });
  LaunchToPrompt();
  ASSERT_GE(seen.size(), 2u);
  // Empty phases are done at once, so 34 and 99 are never reported and 14 is followed directly by
  // 100.
  EXPECT_EQ(seen[seen.size() - 2], 14);
  EXPECT_EQ(seen.back(), 100);
  // The tables come back for the tests after this one.
  std::string error;
  // The tables are singletons and stay empty after this test unless they are loaded again. The
  // file setup of the launch is still active here, so the content can be found.
  ASSERT_TRUE(GameStartup::HasContent(error));
  GameStartup::LoadTables(nullptr);
}

TEST_F(Startup, WithoutALoadingThreadTheMainThreadLoads) {
  engine::LogCapture log;
  // Returning false without running the work says that no thread could be started. The loading
  // must then do that work itself and still reach the prompt.
  CtrlGameLoading::SetThreadStarter([](std::function<void()>) { return false; });
  LaunchToPrompt();
  EXPECT_TRUE(log.contains("loading on the main thread"));
}

TEST_F(Startup, TheThreadHandsItsEventToTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id seenOn;
  int events = 0;
  Launch();
  // The listener has to be in place before the wait, whose frames deliver the event. Its thread id
  // shows that the dispatch happens on the main thread although the loading work runs on another.
  engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "LoadLanguageCompleted", [&](engine::EventCustom*) {
        ++events;
        seenOn = std::this_thread::get_id();
      });
  ASSERT_TRUE(StartupDriver::WaitForStartPrompt(kFrame, 30.0));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(seenOn, main);
}

TEST_F(Startup, AFirstRunPlaysTheIntroThenTheDemoWithLentHeroesAndTheirEndRestoresTheTeam) {
  LaunchToPrompt();
  ASSERT_FALSE(Singleton<UserData>::GetInstance()->GetFirstRun() == false) << "a new profile is a first run";
  UserData* user = Singleton<UserData>::GetInstance();
  // These are copies, not references, because the demo replaces the contents of both collections.
  const UserData::RoleMap ownedBefore = user->GetOwnedRoles();
  const UserData::IdSet selectedBefore = user->GetSelectedRoleNames();

  // The bulletin first, then the prompt; a second tap does nothing more.
  ASSERT_TRUE(Opened("UiBulletin2"));
  ASSERT_TRUE(UiDriver::Tap("btnClose"));
  // 40 frames are two thirds of a second, so the bulletin is gone before the region beneath it is
  // tapped.
  Frames(40);
  LyrGameLoading* loading = StartupDriver::Loading();
  engine::Node* region = engine::ui::Helper::seekNodeByName(loading->GetLayout(), "ClickRegion");
  // Both taps come without a frame between them, the hardest case for the one-time check. A second
  // accepted tap would add a second intro, which the count below would show.
  UiDriver::TapNode(region);
  UiDriver::TapNode(region);
  int titlesCount = 0;
  for (engine::Node* child : loading->getChildren()) titlesCount += dynamic_cast<AnimatedTitles*>(child) != nullptr;
  ASSERT_EQ(titlesCount, 1);
  EXPECT_TRUE(loading->WasClicked());
  Frames(1);
  EXPECT_TRUE(Opened("AnimatedTitles"));

  std::string why;
  ASSERT_TRUE(StartupDriver::TapThroughStart(kFrame, why)) << why;
  EXPECT_EQ(GameState::GetInstance()->Id, "Demo");
  const auto& lent = Singleton<CfgGeneral>::GetInstance()->DemoLevelShowRoles;
  // The size check complements the checks by id: it would catch the player's own roles left among
  // the lent ones.
  EXPECT_EQ(user->GetOwnedRoles().size(), lent.size());
  for (const auto& [id, grade] : lent) {
    EXPECT_EQ(user->GetOwnedRoles().count(id), 1u) << id;
    EXPECT_EQ(user->GetSelectedRoleNames().count(id), 1u) << id;
  }
  ASSERT_TRUE(WaitForScene("SceneGameplay"));

  // The level's end gives the player's own roles and team back, once.
  CtrlDemoLevel::RestoreRoles();
  // RestoreRoles is called directly in place of playing the level to its end. It also ends the
  // first run, and the file read below shows that this was saved.
  EXPECT_FALSE(user->GetFirstRun());
  EXPECT_EQ(user->GetOwnedRoles().size(), ownedBefore.size());
  for (const auto& [id, role] : ownedBefore) {
    EXPECT_EQ(user->GetOwnedRoles().count(id), 1u) << id;
  }
  EXPECT_EQ(user->GetSelectedRoleNames(), selectedBefore);
  for (const auto& [id, grade] : lent) {
    // A lent hero the player also owned may rightly be in the team, so only those not owned before
    // must be gone from it.
    if (ownedBefore.count(id) == 0) {
      EXPECT_EQ(user->GetSelectedRoleNames().count(id), 0u) << "lent " << id;
    }
  }
  std::ifstream in(dir_ / "defualt_user.txt");
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_NE(file.str().find("FirstRun=\"0\""), std::string::npos) << file.str();
}

TEST_F(Startup, ALaterRunGoesFromThePromptToTheWorldMapBehindTheCover) {
  // Written before the launch, so loading finds a profile whose first run is over and the start
  // skips the intro.
  WriteProfile(false);
  LaunchToPrompt();
  std::string why;
  ASSERT_TRUE(StartupDriver::TapThroughStart(kFrame, why)) << why;
  EXPECT_FALSE(Opened("AnimatedTitles"));
  // The cover is already up when the tap returns, and WaitForScene then waits for the map to be
  // running and the cover to be gone.
  EXPECT_TRUE(SceneTransition::IsCovered());
  ASSERT_TRUE(WaitForScene("SceneWorldMap"));
  EXPECT_TRUE(Opened("SceneWorldMap"));
}

TEST_F(Startup, EverySaveFileIsReadAndTheAnalyticsSessionIsWritten) {
  // Every save written by the game itself, with values a fresh start lacks.
  UserData* user = Singleton<UserData>::GetInstance();
  user->ApplyStartValues(PlayerSupport::General());
  user->SetFirstRun(false);
  // 4321 is a value the start values do not give, so finding it after the launch proves that the
  // file was read.
  user->SetGolds(4321);
  ASSERT_TRUE(user->Save());
  UserDataKv* kv = Singleton<UserDataKv>::GetInstance();
  kv->Insert("Language", "Chinese");
  kv->Insert("Probe", "kv");
  ASSERT_TRUE(kv->Save());
  UserDataKv2* kv2 = Singleton<UserDataKv2>::GetInstance();
  kv2->Data().IntMap["Probe"] = 77;
  ASSERT_TRUE(kv2->Save());
  EnergyRecovery* recovery = Singleton<EnergyRecovery>::GetInstance();
  recovery->SetLeftSeconds(123);
  recovery->SetTime(0);
  ASSERT_TRUE(DaEnergyRecovery::Save(*recovery));
  // There is no Save call for these two limiters. The existence check below shows that Grant and
  // Reset write their files themselves.
  Singleton<EnergyUnlimited>::GetInstance()->Grant(3600);
  Singleton<TimeLimiterSlotMachine>::GetInstance()->Reset(*kv, 900);
  for (const char* name : {"defualt_user.txt", "user_data_kv.txt", "user_data_kv_2.txt", "ActionPointsRecovery.txt",
                           "time_limiter_unlimited_energy.txt", "time_limiter_slot_machine.txt"})
    ASSERT_TRUE(fs::exists(dir_ / name)) << name;
  // What is in memory now differs from every file.
  user->SetGolds(1);
  kv->Insert("Language", "");
  kv->Insert("Probe", "");
  kv2->Data().IntMap["Probe"] = 0;
  recovery->SetLeftSeconds(1);
  Singleton<EnergyUnlimited>::GetInstance()->SetLeftSeconds(0);
  Singleton<TimeLimiterSlotMachine>::GetInstance()->SetLeftSeconds(0);

  LaunchToPrompt();
  EXPECT_EQ(user->GetGolds(), 4321);
  EXPECT_EQ(kv->GetVal("Probe"), "kv");
  EXPECT_EQ(kv2->Data().IntMap["Probe"], 77);
  EXPECT_EQ(recovery->GetLeftSeconds(), 123);
  // Both timers may lose seconds between the save and this check, so the bounds leave room: 600 s
  // of the 3600 granted and 100 s of the 900.
  EXPECT_GT(Singleton<EnergyUnlimited>::GetInstance()->GetLeftSeconds(), 3000);
  EXPECT_GT(Singleton<TimeLimiterSlotMachine>::GetInstance()->GetLeftSeconds(), 800);
  // The saved language holds at start-up.
  EXPECT_EQ(Singleton<Multilanguage>::GetInstance()->GetLanguage(), "Chinese");
  EXPECT_EQ(Text("txtPrompt"), Singleton<Multilanguage>::GetInstance()->GetStringIn("Chinese", "loading_start", "?"));
  // The app is closed before the analytics file is read. Only the first line matters, since the
  // session's start has to come before any other entry.
  QuillmereAppExit();
  std::ifstream in(dir_ / "analytics.jsonl");
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("\"op\":\"start\""), std::string::npos) << first;
  EXPECT_NE(first.find("GooglePlay"), std::string::npos) << first;
}

TEST_F(Startup, ADamagedProfileStillReachesTheMapWithItsBackup) {
  WriteProfile(false);
  Singleton<UserData>::GetInstance()->SetGolds(555);
  // The second save turns the earlier file into the backup. That one was written before the golds
  // were set to 555, but it already has the first run switched off.
  ASSERT_TRUE(Singleton<UserData>::GetInstance()->Save());  // the first good file becomes the backup
  ASSERT_TRUE(fs::exists(dir_ / "defualt_user.txt.bak"));
  {
    std::ofstream damaged(dir_ / "defualt_user.txt", std::ios::trunc);
    // Cuts the XML off in the middle of an attribute, as an interrupted write would, so parsing
    // fails and the backup has to be used.
    damaged << "<Root><UserData Gold=";
  }
  engine::LogCapture log;
  LaunchToPrompt();
  EXPECT_FALSE(Singleton<UserData>::GetInstance()->GetFirstRun()) << "the backup's profile";
  // The unreadable file is kept under another name instead of being overwritten.
  EXPECT_TRUE(fs::exists(dir_ / "defualt_user.txt.damaged"));
  std::string why;
  ASSERT_TRUE(StartupDriver::TapThroughStart(kFrame, why)) << why;
  EXPECT_TRUE(WaitForScene("SceneWorldMap"));
}

TEST_F(Startup, ALevelFromTheCommandLineOpensAfterTheSameLoading) {
  WriteProfile(false);
  AppOptions options;
  options.levelId = "1";
  options.waitForLoading = true;
  // This test enters through QuillmereAppEntry instead of StartupDriver::Launch, so it sets the
  // content root, the writable path and the director itself. The resets come first, as they would
  // undo the paths.
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setContentRoot(std::string(QM_CONTENT_DIR) + "/");
  engine::FileUtils::getInstance()->setWritablePath(dir_.string());
  engine::Director::getInstance()->reset();
  ASSERT_TRUE(QuillmereAppEntry(options));
  EXPECT_TRUE(WaitForScene("SceneGameplay"));
  EXPECT_TRUE(Opened("SceneLoading"));
  EXPECT_FALSE(Opened("UiBulletin2")) << "straight into the level";
  EXPECT_EQ(GameState::GetInstance()->Id, "1");
}

// A content folder lacking the loading screen's layout: reported, and the
// loading still finishes and leads on. One without tables stops with the
// reason on the screen instead.
TEST_F(Startup, AMissingLayoutIsReportedAndMissingContentStopsWithAMessage) {
  // Builds a content folder from links to the real one. Directories on the way to the omitted
  // layout, studio and scenes, have to be real so that their entries can be linked one by one.
  // Everything but game_loading is linked.
  const fs::path content = dir_ / "content";
  fs::create_directories(content / "studio" / "scenes");
  for (const auto& entry : fs::directory_iterator(QM_CONTENT_DIR))
    if (entry.path().filename() != "studio") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(QM_CONTENT_DIR) / "studio"))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), content / "studio" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(QM_CONTENT_DIR) / "studio" / "scenes"))
    if (entry.path().filename() != "game_loading")
      fs::create_directory_symlink(entry.path(), content / "studio" / "scenes" / entry.path().filename());
  WriteProfile(false);
  {
    engine::LogCapture log;
    std::string why;
    ASSERT_TRUE(StartupDriver::Launch(content.string(), dir_.string(), 1, why)) << why;
    // No tap is made here: without the layout there is no region to touch, so the loading has to
    // lead on by itself.
    EXPECT_TRUE(WaitForScene("SceneWorldMap")) << "without a region to tap the game goes on";
    EXPECT_TRUE(log.contains("game_loading"));
  }
  // Ends the first app before the second launch, which uses the same writable directory and the
  // same singletons.
  QuillmereAppExit();

  const fs::path empty = dir_ / "empty";
  fs::create_directories(empty / "studio");
  // Only the scene layouts are linked, so the loading screen itself can appear and carry the
  // message although the tables are absent.
  fs::create_directory_symlink(fs::path(QM_CONTENT_DIR) / "studio" / "scenes", empty / "studio" / "scenes");
  engine::LogCapture log;
  std::string why;
  ASSERT_TRUE(StartupDriver::Launch(empty.string(), dir_.string(), 1, why)) << why;
  // Runs two seconds of frames instead of waiting for the prompt, because in this case the prompt
  // must not come.
  Frames(120);
  ASSERT_NE(StartupDriver::Loading(), nullptr);
  EXPECT_FALSE(StartupDriver::Loading()->IsWaitingForTap());
  EXPECT_NE(Text("txtInfo").find("Loading stopped: no content"), std::string::npos) << Text("txtInfo");
}

// The whole first run as the runner plays it: prompt, intro, the demo level
// played by the bot to its end window, whose exit leads to the map with the
// player's own heroes back; the next launch goes straight to the map.
TEST_F(Startup, TheFirstRunPlaysTheDemoToItsEndAndTheNextLaunchGoesToTheMap) {
  // At 0.25 s a frame, one second of play takes 4 frames instead of 60, which matters for a whole
  // level.
  constexpr float kSimFrame = 0.25f;
  // Gives the simulator the real test for a closed level during this run. It is cleared right
  // afterwards, so later tests do not inherit it.
  GameplaySlots::Get().levelClosed = GameOutcome::IsLevelClosed;
  Launch();
  ASSERT_TRUE(StartupDriver::WaitForStartPrompt(kSimFrame));
  std::string why;
  // The simulator calls the lambda to get the level started by tapping through the prompt and
  // intro, instead of opening a level by id. The reason for a failed start lands in why, which the
  // assertion below prints.
  SimRunResult r = RoundSimulator::RunStartedBy([&] { return StartupDriver::TapThroughStart(kSimFrame, why); },
                                                "greedy", 1, kSimFrame, 3600.0, true, false);
  GameplaySlots::Get().levelClosed = nullptr;
  ASSERT_TRUE(r.outcome == "win" || r.outcome == "loss") << r.outcome << " " << r.detail << " " << why;
  EXPECT_EQ(GameState::GetInstance()->Id, "Demo");
  EXPECT_FALSE(Singleton<UserData>::GetInstance()->GetFirstRun()) << "the demo's end ends the first run";
  // The end window's exit, as a finger would.
  for (int i = 0; i < 400 && !WaitForScene("SceneWorldMap", 1); ++i) {
    if (engine::Node* exit = UiDriver::Find("btnExit")) UiDriver::TapNode(exit);
    for (int f = 0; f < 3; ++f) engine::Director::getInstance()->mainLoop(kSimFrame);
  }
  ASSERT_TRUE(WaitForScene("SceneWorldMap"));
  // The player had no profile before, so the roles expected back are the starting ones from the
  // general configuration.
  const UserData::RoleMap own = UserData::RolesFromGeneral(Singleton<CfgGeneral>::GetInstance()->OwnedPlayerRoles);
  EXPECT_EQ(Singleton<UserData>::GetInstance()->GetOwnedRoles().size(), own.size());

  QuillmereAppExit();
  // Clears the record of the first launch, whose intro would otherwise make the last check fail.
  UiTrace::ClearHistory();
  LaunchToPrompt();
  ASSERT_TRUE(StartupDriver::TapThroughStart(kFrame, why)) << why;
  EXPECT_TRUE(WaitForScene("SceneWorldMap"));
  EXPECT_FALSE(Opened("AnimatedTitles"));
}

// The intro counts taps only while it waits for one.
TEST_F(Startup, TheIntroTakesTapsOnlyInStatesTwoAndFour) {
  LaunchToPrompt();
  AnimatedTitles* titles = AnimatedTitles::create();
  ASSERT_NE(titles, nullptr);
  engine::Director::getInstance()->getRunningScene()->addChild(titles, 1000);
  int finished = 0;
  titles->SetFinishCallback([&] { ++finished; });
  // Before Start the state is 0 and a click has no effect. Start leads to 1, and the intro moves
  // from 1 to 2 and from 3 to 4 by itself as frames pass. Clicks move it from 2 to 3 and from 4 to
  // 5, and the hint is visible just in the two waiting states.
  titles->Click();
  EXPECT_EQ(titles->GetState(), 0);
  titles->Start();
  EXPECT_EQ(titles->GetState(), 1);
  EXPECT_FALSE(titles->GetHint()->isVisible());
  titles->Click();
  EXPECT_EQ(titles->GetState(), 1);
  // The limit of 600 frames, 10 s of game time, keeps a stuck animation from hanging the test. The
  // assertion after the loop then reports the state it stopped in.
  for (int i = 0; i < 600 && titles->GetState() == 1; ++i) Frames(1);
  ASSERT_EQ(titles->GetState(), 2);
  EXPECT_TRUE(titles->GetHint()->isVisible());
  titles->Click();
  EXPECT_EQ(titles->GetState(), 3);
  EXPECT_FALSE(titles->GetHint()->isVisible());
  titles->Click();
  EXPECT_EQ(titles->GetState(), 3);
  for (int i = 0; i < 600 && titles->GetState() == 3; ++i) Frames(1);
  ASSERT_EQ(titles->GetState(), 4);
  EXPECT_TRUE(titles->GetHint()->isVisible());
  EXPECT_EQ(finished, 0);
  titles->Click();
  EXPECT_EQ(titles->GetState(), 5);
  // A further click in the final state must not call the finish callback again, so the count stays
  // at 1.
  titles->Click();
  EXPECT_EQ(titles->GetState(), 5);
  EXPECT_EQ(finished, 1);
}

}  // namespace
