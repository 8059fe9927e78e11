/*
 * Brings the process-wide singletons to a known state before a test and clears them afterwards, so
 * that settings tests do not depend on their order. Files, audio, director, texts, player data,
 * ads, mail and analytics are prepared first, and one frame then runs before the open windows are
 * counted. Tests act through named taps followed by a frame, and observe through the window
 * history, the recorded host calls and the files in the temporary directory.
 */
#pragma once
// The real content's layouts and texts in a running headless scene, a
// temporary writable directory, recorded host calls and sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Audio.h"
#include "app/UiBaseWindow.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/Multilanguage.h"
#include "engine/AudioEngine.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "game/services/HostFake.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "services/CtrlAd.h"
#include "services/MailSettings.h"

// Closes every registered window, so none outlives its test.
struct WindowCloser : UiBaseWindow {
  // Takes the first window afresh on each turn, since closing may change the set and make an
  // iterator stale. The limit of 100 ends the loop even if a window stays registered. Deriving
  // from UiBaseWindow gives access to its set of instances.
  static void CloseAll() {
    for (int i = 0; i < 100 && !m_Instances.empty(); ++i) (*m_Instances.begin())->OnClickClose();
  }
};

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qm_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setWritablePath(dir_.string());
    engine::CSLoader::purgeCache();
    engine::AudioEngine::end();
    engine::AudioEngine::setDevice(nullptr);
    audio_ = Singleton<Audio>::GetInstance();
    audio_->SetConfig({{"ClosePage", {"sounds/close.ogg", false, false}},
                       {"ClickButton", {"sounds/click.ogg", false, false}}});
    audio_->SetEffectEnabled(true);
    audio_->SetBgEnabled(true);
    director_ = engine::Director::getInstance();
    director_->reset();
    director_->replaceSceneNow(engine::create<engine::Scene>());
    texts_ = Singleton<Multilanguage>::GetInstance();
    texts_->Reset();
    ASSERT_TRUE(texts_->LoadFromExcelXml("language/language.xml"));
    texts_->SetLanguage("English");
    Singleton<UserData>::GetInstance()->SetCurrentLevel("10");
    Singleton<UserData>::GetInstance()->ClearConsoleOverrides();
    kv_ = Singleton<UserDataKv>::GetInstance();
    // The store is a singleton that outlives a test, so old rating answers and shown levels are
    // blanked here.
    for (const char* k : {"rating", "rating_show_flags", "rating_show_flags_slot"}) kv_->Insert(k, "");
    Singleton<CfgGeneral>::GetInstance()->ShowRating = true;
    Singleton<CtrlAd>::GetInstance()->Reset();
    Singleton<CtrlAd>::GetInstance()->SetEnabled(true);
    MailSettings::SetCurrent(MailSettings());
    platform::Device::Instance().Reset();
    platform::Analytics::Instance().Reset();
    UiTrace::ClearHistory();
    Frame();
    // Windows a test left open stay registered; counts are taken from here.
    base_ = UiBaseWindow::OpenWindowCount();
    EXPECT_EQ(base_, 0u);
  }
  // The windows close first and get half a second to finish their pop-down while the scene, texts
  // and files they use are still there. The directory goes last.
  void TearDown() override {
    WindowCloser::CloseAll();
    Run(0.5f);
    director_->reset();
    engine::AudioEngine::end();
    texts_->Reset();
    MailSettings::ReloadCurrent();
    platform::Analytics::Instance().Reset();
    engine::FileUtils::getInstance()->reset();
    engine::CSLoader::purgeCache();
    std::filesystem::remove_all(dir_);
  }
  void Frame(float dt = 1.f / 60.f) { director_->mainLoop(dt); }
  void Run(float seconds) {
    // Run(0.5f) makes 30 frames. The slack of 0.0001 s keeps rounding in the float sum from adding
    // a 31st.
    for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60.f) Frame();
  }
  // A frame runs even when no node took the tap, and the return value tells whether one did.
  bool Tap(const std::string& name) {
    bool ok = UiDriver::Tap(name);
    Frame();
    return ok;
  }
  // Taps a button of the top-most window of the running scene.
  bool TapOnTop(const std::string& name) {
    // On equal z-order the later child wins because of the >=, which matches drawing order. An
    // empty scene or a missing name gives false.
    engine::Node* top = nullptr;
    for (auto* child : director_->getRunningScene()->getChildren())
      if (!top || child->getLocalZOrder() >= top->getLocalZOrder()) top = child;
    engine::Node* node = top ? top->findChildByNameBreadthFirst(name) : nullptr;
    if (!node) return false;
    UiDriver::TapNode(node);
    Frame();
    return true;
  }
  bool Shown(const std::string& name) const { return UiDriver::Find(name) != nullptr; }
  // Looks through the history, so it stays true after the window has closed, until ClearHistory is
  // called.
  bool Opened(const std::string& className) const {
    for (const auto& c : UiTrace::History())
      if (c == className) return true;
    return false;
  }
  int Count(const std::vector<std::string>& calls, const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name;
    return n;
  }
  std::string AnalyticsText() const {
    // If the file does not exist the stream yields nothing and the result is an empty string.
    std::ifstream f(dir_ / "analytics.jsonl");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Counts relative to the windows already registered when the test began.
  size_t OpenWindows() const { return UiBaseWindow::OpenWindowCount() - base_; }

  size_t base_ = 0;
  std::filesystem::path dir_;
  HostFake host_;
  engine::Director* director_ = nullptr;
  Audio* audio_ = nullptr;
  Multilanguage* texts_ = nullptr;
  UserDataKv* kv_ = nullptr;
};
