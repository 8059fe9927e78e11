/*
 * Runs console commands in two ways, directly through ConsoleImpl::RunCommand and by tapping the
 * console's own controls, and checks what they change in the settings, the profile, the director
 * and the ad calls. These are shared singletons, so SetUp puts them into a known state and
 * TearDown clears them again. Levels and roles come from small tables filled by hand, not from
 * config files. Commands that alter the profile work on trial values kept apart from those that
 * are saved.
 */
#include "console/AppConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "console/ConsoleHooks.h"
#include "console/ConsoleImpl.h"
#include "data/CfgGeneral.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/TextField.h"
#include "game/services/HostFake.h"
#include "player/DaUserData.h"
#include "player/UserData.h"
#include "services/Ad.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that happen at the same time out of each other's save folder;
    // a folder left by an earlier process with the same id is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("qm_console_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setWritablePath(dir_.string());
    engine::CSLoader::purgeCache();
    director_ = engine::Director::getInstance();
    director_->reset();
    director_->replaceSceneNow(engine::create<engine::Scene>());
    director_->mainLoop(1.f / 60.f);
    // Rows carry nothing but their Id. Level 999 is absent so that it can be refused, and
    // EnemyBoss is present so that GetAllRoles has something to leave out.
    auto* levels = TableLevel::GetInstance();
    levels->clear();
    for (const char* id : {"1", "2", "30"}) (*levels)[id].Id = id;
    auto* roles = TablePlayerRole::GetInstance();
    roles->clear();
    for (const char* id : {"PlayerRoleTiger", "PlayerRoleOwl", "EnemyBoss"}) (*roles)[id].Id = id;
    user_ = Singleton<UserData>::GetInstance();
    user_->ClearConsoleOverrides();
    // Level 2 and the grade 3 tiger are the profile's own values, which a later save must still
    // write after console commands have changed what the game sees.
    user_->SetCurrentLevel("2");
    user_->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 3)}});
    *Singleton<CfgGeneral>::GetInstance() = CiGeneral();
    Ad::ClearVideoCallback();
    ConsoleHooks::Get().Reset();
    UiTrace::ClearHistory();
  }
  void TearDown() override {
    director_->reset();
    user_->ClearConsoleOverrides();
    TableLevel::GetInstance()->clear();
    TablePlayerRole::GetInstance()->clear();
    ConsoleHooks::Get().Reset();
    Ad::ClearVideoCallback();
    engine::FileUtils::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }
  // Builds a chosen command whose parameter "1" holds a single value; With("") therefore has a
  // parameter with empty text, unlike a plain CommandItem, which has none.
  static CommandItem With(const std::string& value) {
    CommandItem c;
    c.Params["1"] = {value};
    return c;
  }
  // Runs one frame after the tap so that work left to the next frame is done before the caller
  // checks; the result is that of the tap alone.
  bool Tap(const std::string& name) {
    bool ok = UiDriver::Tap(name);
    director_->mainLoop(1.f / 60.f);
    return ok;
  }

  std::filesystem::path dir_;
  // Its calls list holds the names of the host calls in order, such as PlayVideo.
  HostFake host_;
  engine::Director* director_ = nullptr;
  UserData* user_ = nullptr;
};

// Both names and order are compared, so adding, removing or moving a command means changing the
// list here.
TEST_F(ConsoleTest, TheCommandTable) {
  std::vector<std::string> names;
  for (const auto& c : ConsoleImpl::CommandTable()) {
    names.push_back(c.Name);
    ASSERT_EQ(c.Params.size(), 1u) << c.Name;
  }
  const std::vector<std::string> expected{"ShowFps",     "GetAllRoles", "DeleteAllRoles",       "SetCurrentLevel",
                                          "LevelLimit",  "NotSettleOnPassedLevel", "NoLotteryOnPassedLevel",
                                          "ShowDegrade", "ShowVideo",   "ShowAd",               "ShowFullScreen"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ConsoleImpl::CommandTable()[0].Params.at("1"), (std::vector<std::string>{"True", "False"}));
}

TEST_F(ConsoleTest, SwitchesTakeExactlyTrueAndNoValueIsOff) {
  struct Case {
    const char* value;
    bool on;
  };
  auto* g = Singleton<CfgGeneral>::GetInstance();
  for (auto c : {Case{"True", true}, Case{"true", false}, Case{"TRUE", false}, Case{"False", false}, Case{"", false}}) {
    // Each value is tried from both starting states. Without this, a command that did nothing
    // would pass whenever the setting already had the expected value.
    for (bool start : {false, true}) {
      g->LevelLimit = g->NotSettleOnPassedLevel = g->NoLotteryOnPassedLevel = g->ShowDegrade = start;
      director_->setDisplayStats(start);
      CommandItem chosen = *c.value ? With(c.value) : CommandItem();
      for (const char* name : {"LevelLimit", "NotSettleOnPassedLevel", "NoLotteryOnPassedLevel", "ShowDegrade", "ShowFps"})
        ConsoleImpl::RunCommand(name, chosen);
      EXPECT_EQ(g->LevelLimit, c.on) << c.value;
      EXPECT_EQ(g->NotSettleOnPassedLevel, c.on) << c.value;
      EXPECT_EQ(g->NoLotteryOnPassedLevel, c.on) << c.value;
      EXPECT_EQ(g->ShowDegrade, c.on) << c.value;
      EXPECT_EQ(director_->isDisplayStats(), c.on) << c.value;
    }
  }
}

TEST_F(ConsoleTest, ProfileChangesStayInMemoryAndOutOfLaterSaves) {
  int levelStartRefreshes = 0, mapRefreshes = 0;
  ConsoleHooks::Get().refreshLevelStart = [&] { ++levelStartRefreshes; };
  ConsoleHooks::Get().refreshWorldMap = [&] { ++mapRefreshes; };

  // An unknown level is refused with a message, and neither the level nor the world map is
  // touched.
  std::string refused = ConsoleImpl::RunCommand("SetCurrentLevel", With("999"));
  EXPECT_NE(refused.find("no level"), std::string::npos);
  EXPECT_EQ(user_->GetCurrentLevel(), "2");
  EXPECT_EQ(mapRefreshes, 0);
  ConsoleImpl::RunCommand("SetCurrentLevel", With(""));
  EXPECT_EQ(user_->GetCurrentLevel(), "2") << "no value, no Level row";

  ConsoleImpl::RunCommand("SetCurrentLevel", With("30"));
  EXPECT_EQ(user_->GetCurrentLevel(), "30");
  // Still one refresh after three calls: the refused and the empty value caused none.
  EXPECT_EQ(mapRefreshes, 1);
  ConsoleImpl::RunCommand("GetAllRoles", CommandItem());
  EXPECT_EQ(levelStartRefreshes, 1);
  auto roles = user_->GetOwnedRoles();
  EXPECT_EQ(roles.size(), 2u) << "player roles only";
  EXPECT_EQ(roles.at("PlayerRoleTiger").Grade, 3) << "owned roles keep their grade";
  EXPECT_EQ(roles.at("PlayerRoleOwl").Grade, 1);

  // An unrelated save (a sound switch) writes the profile's own values.
  user_->SetSoundEnabled(false);
  ASSERT_TRUE(user_->Save());
  // A fresh UserData loaded from disk shows what was really written: level 2 and one role, while
  // memory holds level 30 and two roles.
  UserData saved;
  DaUserData::Load(saved);
  EXPECT_EQ(saved.GetCurrentLevel(), "2");
  EXPECT_EQ(saved.GetOwnedRoles().size(), 1u);
  EXPECT_FALSE(saved.GetSoundEnabled());

  ConsoleImpl::RunCommand("DeleteAllRoles", CommandItem());
  EXPECT_TRUE(user_->GetOwnedRoles().empty());
  EXPECT_EQ(levelStartRefreshes, 2);
  // Real progress replaces the trial value and is saved.
  user_->SetCurrentLevel("3");
  EXPECT_EQ(user_->GetCurrentLevel(), "3");
  // Setting the level through the profile ends the trial for the level alone; the emptied role
  // list remains an override.
  EXPECT_TRUE(user_->HasConsoleOverrides()) << "the roles are still a trial";
}

TEST_F(ConsoleTest, ShowVideoKeepsAPendingReward) {
  int rewarded = 0;
  // This poster runs the work at once, so the reward arrives inside OnPlayVideoFinished and no
  // frame has to pass.
  Ad::SetMainThreadPoster([](std::function<void()> f) { f(); });
  Ad::PlayVideo([&] { ++rewarded; });
  // The first PlayVideo has already been recorded; clearing it lets the next check prove that the
  // refused command made no host call.
  host_.calls.clear();
  std::string line = ConsoleImpl::RunCommand("ShowVideo", CommandItem());
  EXPECT_NE(line.find("already"), std::string::npos);
  EXPECT_TRUE(host_.calls.empty());
  Ad::OnPlayVideoFinished(1);
  EXPECT_EQ(rewarded, 1) << "the first video's reward still arrives";

  // Once the first video has finished nothing is pending, and the same command now reaches the
  // host.
  ConsoleImpl::RunCommand("ShowVideo", CommandItem());
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"PlayVideo"}));
  Ad::OnPlayVideoFinished(1);
  ConsoleImpl::RunCommand("ShowAd", CommandItem());
  ConsoleImpl::RunCommand("ShowFullScreen", CommandItem());
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"PlayVideo", "ShowAd", "ShowFullScreen"}));
  // The poster is static and would otherwise carry over into later tests.
  Ad::SetMainThreadPoster(nullptr);
}

TEST_F(ConsoleTest, TappingACommandAValueAndRun) {
  ConsoleImpl* console = AppConsole::Show();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->getLocalZOrder(), 1000);
  EXPECT_EQ(UiTrace::History(), (std::vector<std::string>{"ConsoleImpl"}));
  ASSERT_TRUE(Tap("CmdShowFps"));
  EXPECT_EQ(console->GetCurrentCommand(), "ShowFps");
  auto* input = dynamic_cast<engine::ui::TextField*>(UiDriver::Find("InputCommand"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->getString(), "ShowFps");
  ASSERT_TRUE(Tap("ValueTrue"));
  // This pointer is used again after another command is chosen, so the console has to keep the
  // same text field and only change its text.
  auto* param = dynamic_cast<engine::ui::TextField*>(UiDriver::Find("tfParam"));
  EXPECT_EQ(param->getString(), "True");
  ASSERT_TRUE(Tap("btnSendCommand"));
  EXPECT_TRUE(director_->isDisplayStats());

  // A drag over a row only scrolls.
  auto from = UiDriver::CentreOf(UiDriver::Find("CmdLevelLimit"));
  // The drag starts on another command's row and moves 40 units; the chosen command must stay
  // ShowFps.
  UiDriver::Drag({from, engine::Vec2(from.x, from.y + 40)});
  EXPECT_EQ(console->GetCurrentCommand(), "ShowFps");

  // Typing a value: "1" of SetCurrentLevel.
  ASSERT_TRUE(Tap("CmdSetCurrentLevel"));
  EXPECT_EQ(param->getString(), "") << "a new command starts without values";
  param->insertText("30");
  ASSERT_TRUE(Tap("btnSendCommand"));
  EXPECT_EQ(user_->GetCurrentLevel(), "30");

  ASSERT_TRUE(Tap("btnClose"));
  EXPECT_FALSE(AppConsole::IsShown());
  EXPECT_EQ(UiDriver::Find("loMain"), nullptr);
}

TEST_F(ConsoleTest, F12TogglesOnlyWhenTheConsoleIsAllowed) {
  AppConsole::InstallToggleKey();
  auto* d = director_->getEventDispatcher();
  // SetUp has put the settings back to their defaults, where ShowConsole is off, so this key press
  // must do nothing.
  d->injectKey(engine::EventKeyboard::KeyCode::KEY_F12, false);
  EXPECT_FALSE(AppConsole::IsShown()) << "ShowConsole is off";
  Singleton<CfgGeneral>::GetInstance()->ShowConsole = true;
  d->injectKey(engine::EventKeyboard::KeyCode::KEY_F12, false);
  EXPECT_TRUE(AppConsole::IsShown());
  d->injectKey(engine::EventKeyboard::KeyCode::KEY_F12, false);
  EXPECT_FALSE(AppConsole::IsShown());
}

}  // namespace
