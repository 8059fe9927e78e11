/*
 * Drives the one shared Analytics instance and checks the JSON lines it leaves in analytics.jsonl.
 * The fixture points the engine's writable path at a folder of its own and resets the instance
 * around each test, so a test starts with no session and its first line has seq 1. A test then
 * starts a session, feeds it calls and time, and reads the file back. Start opens the session and
 * End closes it; calls made outside that span leave no line.
 */
#include "platform/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

using platform::Analytics;

namespace {
const char* kKey = "0123456789abcdef01234567";

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so two tests of this fixture do not share a
    // log file.
    dir_ = std::filesystem::temp_directory_path() /
           ("qm_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown may have left its folder, and old lines would upset the
    // line counts.
    std::filesystem::remove_all(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    Analytics::Instance().Reset();
  }
  void TearDown() override {
    Analytics::Instance().Reset();
    engine::FileUtils::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }
  // Reads the file from disk anew on each call. A missing file gives an empty list, because the
  // first getline already fails. Lines still held in memory do not show up here.
  std::vector<std::string> Lines() const {
    std::ifstream in(dir_ / "analytics.jsonl");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(AnalyticsTest, EachCallIsOneLineInTheWritableDirectory) {
  auto& a = Analytics::Instance();
  ASSERT_TRUE(a.Start(kKey, "GooglePlay"));
  // Writes no line of its own but moves the session clock: the start line has session_s 0, the use
  // and bonus lines after it 0.5.
  a.Tick(0.5f);
  a.Use("Diamond", 3, 1.5);
  a.Bonus("Gold", 10, 0, 2);
  a.StartLevel("8");
  a.FinishLevel("8");
  a.FailLevel("9");
  a.Event("Click", "Start \"now\"");
  a.Event("Buy", {{"z", "1"}, {"a", "2"}}, 5);
  a.End();
  auto lines = Lines();
  // One line for Start, seven for the calls and one for End; Tick adds none.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], R"({"seq":1,"session_s":0,"op":"start","channel":"GooglePlay"})");
  EXPECT_EQ(lines[1], R"({"seq":2,"session_s":0.5,"op":"use","item":"Diamond","amount":3,"price":1.5})");
  EXPECT_EQ(lines[2], R"({"seq":3,"session_s":0.5,"op":"bonus","item":"Gold","amount":10,"price":0,"source":2})");
  EXPECT_NE(lines[3].find(R"("op":"startLevel","level":"8")"), std::string::npos);
  EXPECT_NE(lines[6].find(R"("label":"Start \"now\"")"), std::string::npos);
  EXPECT_NE(lines[7].find(R"("attributes":{"a":"2","z":"1"},"counter":5)"), std::string::npos)
      << "attributes in key order";
  EXPECT_NE(lines[8].find(R"("op":"end")"), std::string::npos);
  for (const auto& l : lines) EXPECT_EQ(l.find(kKey), std::string::npos) << "the key is never written";
}

// A throw-away writable folder (the headless runner's) keeps the log in
// memory; written out, it is the same file.
TEST_F(AnalyticsTest, AThrowAwayFolderKeepsTheLogInMemory) {
  auto* files = engine::FileUtils::getInstance();
  files->setWritableDurable(false);
  auto& a = Analytics::Instance();
  ASSERT_TRUE(a.Start(kKey, "GooglePlay"));
  a.StartLevel("1");
  a.End();
  EXPECT_EQ(a.LinesWritten(), 3);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "analytics.jsonl"));
  std::string kept;
  // Read before the flush, so this is the copy in memory; the comparison at the end shows that the
  // file got the same bytes, with a newline after each line.
  ASSERT_TRUE(files->readFileAt((dir_ / "analytics.jsonl").string(), kept));
  ASSERT_TRUE(files->flushVolatile());
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"seq":1,"session_s":0,"op":"start","channel":"GooglePlay"})");
  EXPECT_EQ(kept, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
}

TEST_F(AnalyticsTest, KeyIsCheckedAndNeverLogged) {
  // A key passes with exactly 24 hex digits in either case, and the channel must not be empty.
  struct Case {
    const char* key;
    const char* channel;
    bool ok;
  } cases[] = {
      {"0123456789abcdef01234567", "GooglePlay", true},
      {"0123456789ABCDEF01234567", "GooglePlay", true},
      {"0123456789abcdef0123456", "GooglePlay", false},    // 23 digits
      {"0123456789abcdef012345678", "GooglePlay", false},  // 25 digits
      {"0123456789abcdef0123456g", "GooglePlay", false},
      {"0123456789abcdef01234567", "", false},
  };
  for (const auto& c : cases) {
    // Without this, the session opened by an accepted key would still be there for the next case.
    Analytics::Instance().Reset();
    engine::LogCapture capture;
    EXPECT_EQ(Analytics::Instance().Start(c.key, c.channel), c.ok) << c.key;
    EXPECT_FALSE(capture.contains(c.key)) << c.key;
  }
}

TEST_F(AnalyticsTest, CallsOutsideASessionAreDropped) {
  auto& a = Analytics::Instance();
  a.Event("Early", "x");
  ASSERT_TRUE(a.Start(kKey, "GooglePlay"));
  a.End();
  a.Event("Late", "x");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(a.LinesWritten(), 2);
}

TEST_F(AnalyticsTest, BackgroundStopsTheSessionClock) {
  auto& a = Analytics::Instance();
  ASSERT_TRUE(a.Start(kKey, "GooglePlay"));
  a.Tick(1.f);
  a.ApplicationDidEnterBackground();
  // The 100 seconds fall between background and foreground and are not counted, so the event's
  // session_s is 1 + 1 = 2. It is the fourth line because the two switches write one line each.
  a.Tick(100.f);
  a.ApplicationWillEnterForeground();
  a.Tick(1.f);
  a.Event("E", "");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[3].find(R"("session_s":2,)"), std::string::npos) << lines[3];
}

TEST(AnalyticsQuote, EscapesQuotesBackslashesAndControls) {
  EXPECT_EQ(Analytics::Quote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}
