/*
 * Checks when the ad controller lets an ad through to the host. Permission comes from the switch
 * and the profile's level, while pauses, wins and losses are counted against the level being
 * played. The controller reads levels and results through functions that look into the fixture, so
 * a test changes a field and the next call sees it. What reached the host is read from the fake's
 * call list.
 */
#include "services/CtrlAd.h"

#include <gtest/gtest.h>

#include "HostFake.h"

namespace {
// Levels are text, as the controller receives them. A result of 0 stands for a win and 1 for a
// loss.
struct Levels {
  std::string profile = "10";
  std::string playing = "10";
  int result = 0;
};

class CtrlAdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ad_.SetLevelSource({[this] { return levels_.profile; }, [this] { return levels_.playing; },
                        [this] { return levels_.result; }});
    ad_.SetEnabled(true);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : host_.calls) n += c == name;
    return n;
  }
  HostFake host_;
  // Declared before ad_, so it outlives the controller whose level functions read it.
  Levels levels_;
  CtrlAd ad_;
};
}  // namespace

// Level text counts by its leading number: "7x" passes as 7, while "", "Demo" and "-9" fall below
// seven. Showing and hiding the banner both need permission, hence two host calls or none.
TEST_F(CtrlAdTest, PermissionNeedsTheSwitchAndLevelSeven) {
  struct Case {
    bool enabled;
    const char* profileLevel;
    bool may;
  } cases[] = {
      {true, "7", true},   {true, "8", true},     {true, "120", true}, {true, "6", false},
      {true, "1", false},  {true, "", false},     {true, "Demo", false}, {true, "7x", true},
      {false, "50", false}, {true, "-9", false},
  };
  for (const auto& c : cases) {
    ad_.SetEnabled(c.enabled);
    levels_.profile = c.profileLevel;
    EXPECT_EQ(ad_.MayShowAds(), c.may) << c.enabled << " " << c.profileLevel;
    host_.calls.clear();
    ad_.ShowBanner();
    ad_.HideBanner();
    EXPECT_EQ(host_.calls.size(), c.may ? 2u : 0u) << c.profileLevel;
  }
}

// Pauses one and two show a banner; from the third on, each shows an ad instead.
TEST_F(CtrlAdTest, TheThirdPauseInOneLevelShowsAnAd) {
  ad_.OnEnterLevel();
  std::vector<std::string> expect = {"ShowBanner", "ShowBanner", "ShowAd", "ShowAd"};
  for (size_t i = 0; i < expect.size(); ++i) {
    host_.calls.clear();
    ad_.OnPause();
    ASSERT_EQ(host_.calls.size(), 1u);
    EXPECT_EQ(host_.calls[0], expect[i]) << "pause " << i + 1;
  }
  EXPECT_EQ(ad_.GetCountedLevel(), "10");
  // Another level starts the count again, and so does entering a level.
  levels_.playing = "11";
  host_.calls.clear();
  ad_.OnPause();
  ad_.OnPause();
  EXPECT_EQ(Count("ShowAd"), 0);
  // The level is still "11" with two pauses counted. Without this reset the next pause would be
  // the third and show an ad.
  ad_.OnEnterLevel();
  EXPECT_EQ(ad_.GetPauseCount(), 0);
  EXPECT_EQ(ad_.GetCountedLevel(), "");
  ad_.OnPause();
  ad_.OnPause();
  EXPECT_EQ(Count("ShowAd"), 0);
  ad_.OnPause();
  EXPECT_EQ(Count("ShowAd"), 1);
}

// The level being played is still "10", so it is the profile's level that blocks here. A blocked
// pause is not counted either.
TEST_F(CtrlAdTest, PausesBeforeLevelSevenShowNothing) {
  levels_.profile = "3";
  for (int i = 0; i < 5; ++i) ad_.OnPause();
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(ad_.GetPauseCount(), 0);
}

// Wins and losses have separate counters, and a window that disagrees with the result moves
// neither. If the mismatched win window counted, the second ad for wins would come at step 10
// instead of step 11.
TEST_F(CtrlAdTest, EveryThirdWinAndEveryFourthLossShowAnAd) {
  struct Step {
    bool win;        // window shown: win or fail
    int result;      // judge result of the level
    bool ad;         // an ad follows
  } steps[] = {
      {true, 0, false},  {true, 0, false},  {true, 0, true},   // wins 1..3
      {false, 1, false}, {false, 1, false}, {false, 1, false}, {false, 1, true},  // losses 1..4
      {true, 1, false},  {false, 0, false},  // the window does not match the outcome
      {true, 0, false},  {true, 0, false},  {true, 0, true},  // wins 4..6
  };
  int i = 0;
  for (const auto& s : steps) {
    levels_.result = s.result;
    host_.calls.clear();
    if (s.win) ad_.OnShowUiWin();
    else ad_.OnShowUiFail();
    EXPECT_EQ(Count("ShowAd"), s.ad ? 1 : 0) << "step " << i;
    ++i;
  }
  EXPECT_EQ(ad_.GetWinsSeen(), 6);
  EXPECT_EQ(ad_.GetLossesSeen(), 4);
}

// The level being played decides, although the profile stands at 10. Exclusion goes by the exact
// text, so "07" counts while "7" does not.
TEST_F(CtrlAdTest, LevelsOneToSevenNeverCount) {
  const char* levels[] = {"1", "2", "3", "4", "5", "6", "7"};
  for (const char* l : levels) {
    levels_.playing = l;
    for (int result : {0, 1}) {
      levels_.result = result;
      for (int k = 0; k < 4; ++k) {
        ad_.OnShowUiWin();
        ad_.OnShowUiFail();
      }
    }
  }
  EXPECT_EQ(ad_.GetWinsSeen(), 0);
  EXPECT_EQ(ad_.GetLossesSeen(), 0);
  EXPECT_EQ(Count("ShowAd"), 0);
  // "8", "07" and "17" are not teaching levels.
  for (const char* l : {"8", "07", "17"}) {
    levels_.playing = l;
    levels_.result = 0;
    ad_.OnShowUiWin();
  }
  EXPECT_EQ(ad_.GetWinsSeen(), 3);
  // The calls are not cleared in this test, so this one ad is the total: the third counted win
  // brought it.
  EXPECT_EQ(Count("ShowAd"), 1);
}

// With the profile at level 1, loading still shows the full-screen ad and leaving still reaches
// the host. Entering the world map calls nothing.
TEST_F(CtrlAdTest, LoadingAndExit) {
  ad_.SetEnabled(false);
  levels_.profile = "1";
  ad_.OnLoading();
  EXPECT_TRUE(host_.calls.empty());
  ad_.SetEnabled(true);
  ad_.OnLoading();  // only the switch matters while loading
  ad_.OnAppExit();
  ad_.OnEnterWorldMap();
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"ShowFullScreen", "OnExit"}));
}
