// The bridges as a headless run uses them: engine scheduler, virtual clock,
// the desktop host methods and the analytics log in the writable directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/Analytics.h"
#include "platform/DesktopHost.h"
#include "platform/HostMethods.h"
#include "services/Ad.h"
#include "services/StatisticalUmeng.h"

namespace {
// Each test starts with a fresh writable directory, an empty running scene and cleared shared
// objects. The director, file utilities, analytics, host method table and the static state of Ad
// all outlive a test, so SetUp clears what an earlier test may have left and TearDown clears up
// again. Engine time moves only when a test calls Frames, which makes delays exact instead of
// dependent on machine speed.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("qm_headless_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    director_ = engine::Director::getInstance();
    director_->reset();
    director_->replaceSceneNow(engine::create<engine::Scene>());
    platform::Analytics::Instance().Reset();
    platform::HostMethods::Instance().Clear();
    Ad::SetMainThreadPoster(nullptr);
    Ad::ClearVideoCallback();
  }
  void TearDown() override {
    Singleton<StatisticalUmeng>::GetInstance()->Reset();
    platform::Analytics::Instance().Reset();
    platform::HostMethods::Instance().Clear();
    platform::SetRewardedVideoEntry(nullptr);
    director_->reset();
    engine::FileUtils::getInstance()->reset();
    // The directory is deleted last, once analytics and the file utilities have been reset.
    std::filesystem::remove_all(dir_);
  }
  // Steps the engine without sleeping: 60 frames are one second of engine time, however long they
  // really take.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) director_->mainLoop(1.f / 60.f);
  }
  std::filesystem::path dir_;
  engine::Director* director_ = nullptr;
};
}  // namespace

TEST_F(HeadlessRunTest, AnalyticsWritesJsonLinesAndKeepsTheKeyOut) {
  // The capture starts before Init receives the key, so the last check covers the log output of
  // the whole session.
  engine::LogCapture log;
  auto* stats = Singleton<StatisticalUmeng>::GetInstance();
  ASSERT_TRUE(stats->Init(StatisticalUmeng::GetAppKey(), "GooglePlay"));
  Frames(60);  // the library's per-frame hook runs on the engine
  stats->startLevel("8");
  stats->use("Diamond", 5, 0);
  stats->event("UiFeedfack", std::unordered_map<std::string, std::string>{{"Action", "ClickSend"}});
  stats->applicationDidEnterBackground();
  stats->applicationWillEnterForeground();
  stats->end();

  std::ifstream in(dir_ / "analytics.jsonl");
  ASSERT_TRUE(in) << "analytics.jsonl in the writable directory";
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // One line is written before startLevel and six calls follow, which makes seven. startLevel is
  // therefore at index 1 and event at index 3.
  ASSERT_EQ(lines.size(), 7u);
  // The 60 frames run before startLevel are the one second of session time seen here.
  EXPECT_NE(lines[1].find(R"("session_s":1,)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"("op":"startLevel","level":"8")"), std::string::npos);
  EXPECT_NE(lines[3].find(R"("attributes":{"Action":"ClickSend"},"counter":0)"), std::string::npos);
  for (const auto& l : lines) EXPECT_EQ(l.find(StatisticalUmeng::GetAppKey()), std::string::npos);
  EXPECT_FALSE(log.contains(StatisticalUmeng::GetAppKey()));
}

TEST_F(HeadlessRunTest, DesktopVideoFinishesAfterItsDelayOnTheMainThreadOnce) {
  platform::DesktopHostSettings settings;
  settings.videoSeconds = 0.5f;
  platform::RegisterDesktopHostMethods(settings);
  ASSERT_TRUE(Ad::HasVideo());
  int rewards = 0;
  Ad::PlayVideo([&] { ++rewards; });
  // 25 frames are about 0.42 s, short of the 0.5 s video. The next 12 bring the total to 37
  // frames, about 0.62 s, which is past its end.
  Frames(25);
  EXPECT_EQ(rewards, 0) << "the video is still playing";
  Frames(12);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Ad::HasPendingVideoCallback());
  // Another second of frames shows that the finished video does not reward again.
  Frames(60);
  EXPECT_EQ(rewards, 1);
}

TEST_F(HeadlessRunTest, HasVideoFollowsTheSetting) {
  platform::DesktopHostSettings settings;
  settings.hasVideo = false;
  platform::RegisterDesktopHostMethods(settings);
  EXPECT_FALSE(Ad::HasVideo());
}

TEST_F(HeadlessRunTest, AReportFromAnotherThreadRunsTheRewardOnTheMainThread) {
  platform::DesktopHostSettings settings;
  // The delay is ignored and the thread is joined at once, so the report is complete when this
  // returns and the test has no race on the counter.
  settings.runLater = [](float, std::function<void()> fn) {
    std::thread(std::move(fn)).join();  // a host that reports from its own thread
  };
  platform::RegisterDesktopHostMethods(settings);
  std::thread::id ranOn;
  int rewards = 0;
  Ad::PlayVideo([&] {
    ranOn = std::this_thread::get_id();
    ++rewards;
  });
  // The report has been made by now, but the reward waits for the main loop. Running it directly
  // would have raised the count on the other thread.
  EXPECT_EQ(rewards, 0);
  Frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}
