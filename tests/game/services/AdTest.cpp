/*
 * Checks the path of an ad request out to the host and of a finished video back in. PlayVideo
 * stores a callback, the host's report takes it out and posts it, and the poster, replaced here by
 * a plain queue, runs it when the test says so. Ad keeps its callback and poster in static state,
 * so the fixture clears both around each test. The last test covers the host call layer alone,
 * with its answers and log lines when a method is absent.
 */
#include "services/Ad.h"

#include <gtest/gtest.h>

#include "HostFake.h"
#include "engine/Log.h"
#include "services/JavaMethodCall.h"

namespace {
class AdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ad::ClearVideoCallback();
    Ad::SetMainThreadPoster([this](std::function<void()> fn) { queue_.push_back(std::move(fn)); });
  }
  void TearDown() override {
    Ad::ClearVideoCallback();
    // The poster's lambda holds this fixture's pointer, so it must be gone before the fixture is
    // destroyed.
    Ad::SetMainThreadPoster(nullptr);
    platform::SetRewardedVideoEntry(nullptr);
  }
  // Stands for the next frame on the main thread.
  void RunQueue() {
    // The queue is emptied before anything runs, so a callback that posts more work adds it to the
    // next run and does not disturb this loop.
    auto q = std::move(queue_);
    queue_.clear();
    for (auto& f : q) f();
  }
  HostFake host_;
  std::vector<std::function<void()>> queue_;
};
}  // namespace

TEST_F(AdTest, OperationsCallTheirHostMethods) {
  // The host's name can differ from the operation's: OnAppExit calls "OnExit". Comparing the whole
  // call list also catches extra calls.
  struct Case {
    void (*op)();
    const char* method;
  } cases[] = {
      {Ad::Test, "Test"},         {Ad::ShowFullScreen, "ShowFullScreen"}, {Ad::ShowAd, "ShowAd"},
      {Ad::ShowAd0, "ShowAd0"},   {Ad::ShowAd1, "ShowAd1"},               {Ad::ShowBanner, "ShowBanner"},
      {Ad::HideBanner, "HideBanner"}, {Ad::ShowMoreGames, "ShowMoreGames"}, {Ad::OnAppExit, "OnExit"},
  };
  for (const auto& c : cases) {
    host_.calls.clear();
    c.op();
    EXPECT_EQ(host_.calls, std::vector<std::string>{c.method});
  }
  host_.hasVideo = false;
  EXPECT_FALSE(Ad::HasVideo());
  host_.hasVideo = true;
  EXPECT_TRUE(Ad::HasVideo());
}

TEST_F(AdTest, VideoCallbackRunsOnceOnTheMainThreadAndIsCleared) {
  int rewards = 0;
  Ad::PlayVideo([&] { ++rewards; });
  EXPECT_EQ(host_.calls, std::vector<std::string>{"PlayVideo"});
  EXPECT_TRUE(Ad::HasPendingVideoCallback());

  engine::LogCapture log;
  // The report takes the stored callback out at once and only queues it. That is why nothing is
  // pending afterwards, the reward is still 0, and the second report finds nothing to queue.
  platform::RewardedVideoFinished(7);  // the host's report, through the native entry
  EXPECT_TRUE(log.contains("Test2 7"));
  EXPECT_EQ(rewards, 0) << "not on the reporting thread";
  EXPECT_FALSE(Ad::HasPendingVideoCallback());
  platform::RewardedVideoFinished(7);  // a second report of the same video
  RunQueue();
  EXPECT_EQ(rewards, 1);
  RunQueue();
  EXPECT_EQ(rewards, 1);
}

// Without an owner the callback always runs; with one, only if the owner still exists. The third
// row also shows that Ad keeps no owning reference, since the test's reset is enough to end the
// window.
TEST_F(AdTest, CallbackOfAClosedWindowIsDropped) {
  struct Case {
    bool giveOwner;
    bool closeBeforeEnd;
    int rewards;
  } cases[] = {{false, false, 1}, {true, false, 1}, {true, true, 0}};
  for (const auto& c : cases) {
    int rewards = 0;
    auto window = std::make_shared<int>(0);
    if (c.giveOwner) Ad::PlayVideo([&] { ++rewards; }, window);
    else Ad::PlayVideo([&] { ++rewards; });
    Java_com_tanbrook_external_OstraAd_OnPlayVideoFinished(nullptr, nullptr, 1);
    // The owner goes after the report but before the queue runs, so its life must be checked when
    // the callback is about to run.
    if (c.closeBeforeEnd) window.reset();
    RunQueue();
    EXPECT_EQ(rewards, c.rewards) << c.giveOwner << c.closeBeforeEnd;
  }
}

TEST_F(AdTest, ANewVideoDuringAPendingOneKeepsItsOwnCallback) {
  std::vector<int> seen;
  Ad::PlayVideo([&] { seen.push_back(1); });
  // Moves the first callback into the queue and frees the slot, so the second PlayVideo can store
  // its own without either replacing the other.
  Ad::OnPlayVideoFinished(1);
  Ad::PlayVideo([&] { seen.push_back(2); });
  RunQueue();
  EXPECT_EQ(seen, std::vector<int>{1});
  Ad::OnPlayVideoFinished(1);
  RunQueue();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(AdTest, EntryWithoutAStoredCallbackDoesNothing) {
  Ad::OnPlayVideoFinished(3);
  EXPECT_TRUE(queue_.empty());
}

TEST(JavaMethodCallTest, MissingMethodsAnswerFalseOrEmptyAndSayWhy) {
  // The method table is shared by the whole process, so it is cleared before and after this test.
  platform::HostMethods::Instance().Clear();
  engine::LogCapture log;
  JavaMethodCall::CallStaticVoidMethod("x/Y", "Gone");
  JavaMethodCall::CallStaticVoidMethod("x/Y", "Gone", "text");
  EXPECT_FALSE(JavaMethodCall::CallStaticBooleanMethod("x/Y", "Gone"));
  EXPECT_EQ(JavaMethodCall::CallStaticStringMethod("x/Y", "Gone"), "");
  auto lines = log.messages("jni");
  // Four calls with two lines each: the call being made, then the reason it failed. The texts are
  // compared exactly, spelling and spaces included.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "jni : ClassName:x/Y MethodName:Gone");
  EXPECT_EQ(lines[1], "Gone Func dosen't exist.");

  platform::HostMethods::Instance().RegisterString("x/Y", "Name", [] { return std::string("v"); });
  log.clear();
  EXPECT_EQ(JavaMethodCall::CallStaticStringMethod("x/Y", "Name"), "v");
  EXPECT_EQ(log.messages("jni").back(), "Name  Func call finish.");
  platform::HostMethods::Instance().Clear();
}
