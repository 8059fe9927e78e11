/*
 * Tests the registry that finds host methods by class, name and signature, and the desktop host
 * that fills it. Callers pass a result variable and get back whether a method was found; the
 * variable is written only when one was. The registry and the rewarded video entry are shared by
 * the whole process, so the fixture clears them around each test. The desktop test follows a video
 * from the PlayVideo call through a postponed callback to the entry that receives its result.
 */
#include "platform/HostMethods.h"

#include <gtest/gtest.h>

#include "platform/DesktopHost.h"

using platform::HostMethods;

namespace {
class HostMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override { HostMethods::Instance().Clear(); }
  void TearDown() override {
    HostMethods::Instance().Clear();
    // The desktop test's entry captures a local vector by reference and must not outlive that
    // test.
    platform::SetRewardedVideoEntry(nullptr);
  }
};
}  // namespace

TEST_F(HostMethodsTest, MissingMethodsLeaveResultsAlone) {
  auto& h = HostMethods::Instance();
  // Both results start with values that differ from an empty default, so a call that wrote one
  // would be noticed.
  bool b = true;
  std::string s = "kept";
  EXPECT_FALSE(h.CallVoid("a/B", "M"));
  EXPECT_FALSE(h.CallVoidString("a/B", "M", "x"));
  EXPECT_FALSE(h.CallBool("a/B", "M", b));
  EXPECT_FALSE(h.CallString("a/B", "M", s));
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "kept");
}

TEST_F(HostMethodsTest, ClassNameAndSignatureAllSelectTheMethod) {
  auto& h = HostMethods::Instance();
  int voidCalls = 0;
  std::string got;
  h.RegisterVoid("a/B", "M", [&] { ++voidCalls; });
  // Same class and name as the method above, but it takes a string: the two live side by side, and
  // each call reaches its own.
  h.RegisterVoidString("a/B", "M", [&](const std::string& t) { got = t; });
  h.RegisterString("a/C", "M", [] { return std::string("from C"); });

  EXPECT_TRUE(h.CallVoid("a/B", "M"));
  EXPECT_TRUE(h.CallVoidString("a/B", "M", "hello"));
  EXPECT_EQ(voidCalls, 1);
  EXPECT_EQ(got, "hello");
  std::string s;
  EXPECT_FALSE(h.CallString("a/B", "M", s)) << "same name, other signature";
  EXPECT_TRUE(h.CallString("a/C", "M", s));
  EXPECT_EQ(s, "from C");
  EXPECT_FALSE(h.CallVoid("a/C", "M")) << "same name, other class";
  EXPECT_TRUE(h.Has("a/B", "M", platform::kSigVoidString));
  h.Unregister("a/B", "M", platform::kSigVoid);
  EXPECT_FALSE(h.CallVoid("a/B", "M"));
}

TEST_F(HostMethodsTest, ALaterRegistrationReplacesAndAMethodMayReRegisterItself) {
  auto& h = HostMethods::Instance();
  h.RegisterBool("a/B", "Z", [] { return false; });
  h.RegisterBool("a/B", "Z", [&h] {
    // Replaces the method that is just running. The first call still returns true from the old
    // body, and the second finds the new one and returns false.
    h.RegisterBool("a/B", "Z", [] { return false; });  // no deadlock
    return true;
  });
  bool b = false;
  EXPECT_TRUE(h.CallBool("a/B", "Z", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(h.CallBool("a/B", "Z", b));
  EXPECT_FALSE(b);
}

TEST_F(HostMethodsTest, DesktopHostAnswersVersionVideoAndAdCalls) {
  std::vector<std::pair<float, std::function<void()>>> pending;
  platform::DesktopHostSettings settings;
  settings.versionName = "9.8.7";
  settings.hasVideo = false;
  settings.videoSeconds = 2.5f;
  settings.videoResult = 42;
  // Keeps the delay and the callback instead of waiting, so the test decides when the video ends.
  settings.runLater = [&](float s, std::function<void()> fn) { pending.emplace_back(s, std::move(fn)); };
  platform::RegisterDesktopHostMethods(settings);

  auto& h = HostMethods::Instance();
  std::string version;
  ASSERT_TRUE(h.CallString(platform::kAppInfoClass, "GetVersionName", version));
  EXPECT_EQ(version, "9.8.7");
  // Starts as the opposite of settings.hasVideo, so the false below must come from the host.
  bool hasVideo = true;
  ASSERT_TRUE(h.CallBool(platform::kAdClass, "HasVideo", hasVideo));
  EXPECT_FALSE(hasVideo);
  // The list of names ends with a null pointer.
  for (const char* const* m = platform::DesktopAdMethodNames(); *m; ++m)
    EXPECT_TRUE(h.CallVoid(platform::kAdClass, *m)) << *m;

  std::vector<int> finished;
  platform::SetRewardedVideoEntry([&](int r) { finished.push_back(r); });
  ASSERT_TRUE(h.CallVoid(platform::kAdClass, "PlayVideo"));
  EXPECT_TRUE(finished.empty()) << "the video takes its time";
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_FLOAT_EQ(pending[0].first, 2.5f);
  // Plays the end of the video: the stored callback hands the configured videoResult, 42, to the
  // entry.
  pending[0].second();
  EXPECT_EQ(finished, std::vector<int>{42});
}

TEST_F(HostMethodsTest, RewardedVideoWithoutEntryIsDropped) {
  platform::SetRewardedVideoEntry(nullptr);
  platform::RewardedVideoFinished(1);  // no crash, nothing to call
  SUCCEED();
}
