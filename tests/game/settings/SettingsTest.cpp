/*
 * Checks the settings window: its switches, the banner shown around it, the windows its buttons
 * open and its translated title. A switch changes the audio state, swaps the visible button and
 * saves the profile, so the first test checks all three. Closing takes effect in two steps, since
 * the banner is hidden and the window removed after the pop-down animation.
 */
#include "settings/UiSettings.h"

#include "SettingsFixture.h"
#include "engine/ui/Text.h"
#include "player/DaUserData.h"
#include "services/UiLanguage.h"
#include "settings/UiAbout.h"
#include "settings/UiFeedfack.h"
#include "settings/UiRating.h"

namespace {

using SettingsTest = SettingsFixture;

TEST_F(SettingsTest, OpensWithTheBannerAndSwitchesMusicAndSoundIntoTheSavedProfile) {
  ASSERT_NE(UiSettings::Open(), nullptr);
  EXPECT_TRUE(Opened("UiSettings"));
  EXPECT_EQ(Count(host_.calls, "ShowBanner"), 1);
  Run(0.5f);
  EXPECT_TRUE(Shown("btnMusic"));
  EXPECT_FALSE(Shown("btnMusicDisabled"));

  ASSERT_TRUE(Tap("btnMusic"));
  EXPECT_FALSE(audio_->GetBgEnabled());
  EXPECT_TRUE(Shown("btnMusicDisabled"));
  EXPECT_FALSE(Shown("btnMusic"));
  ASSERT_TRUE(Tap("btnSound"));
  EXPECT_FALSE(audio_->GetEffectEnabled());
  EXPECT_TRUE(Shown("btnSoundDisabled"));
  {
    // A fresh UserData filled from the file, so the values can come only from what the switch has
    // saved.
    UserData saved;
    DaUserData::Load(saved);
    EXPECT_FALSE(saved.GetMusicEnabled()) << "the switch saved the profile";
    EXPECT_FALSE(saved.GetSoundEnabled());
  }
  ASSERT_TRUE(Tap("btnMusicDisabled"));
  EXPECT_TRUE(audio_->GetBgEnabled());
  EXPECT_TRUE(Shown("btnMusic"));
  UserData saved;
  DaUserData::Load(saved);
  EXPECT_TRUE(saved.GetMusicEnabled());

  ASSERT_TRUE(Tap("btnClose"));
  // Tap runs a single frame, so the pop-down is still playing here. The half second that follows
  // lets it end.
  EXPECT_EQ(Count(host_.calls, "HideBanner"), 0) << "hidden when the pop-down has ended";
  Run(0.5f);
  EXPECT_EQ(Count(host_.calls, "HideBanner"), 1);
  EXPECT_EQ(OpenWindows(), 0u);
  EXPECT_FALSE(Shown("Settings"));
}

TEST_F(SettingsTest, ButtonsOpenTheirWindows) {
  struct Case {
    const char* button;
    const char* window;
  };
  for (auto c : {Case{"btnLanguage", "UiLanguage"}, Case{"btnAbout", "UiAbout"}, Case{"btnRate", "UiRating"},
                 Case{"btnContactUs", "UiFeedfack"}}) {
    UiTrace::ClearHistory();
    ASSERT_NE(UiSettings::Open(), nullptr);
    Run(0.5f);
    ASSERT_TRUE(Tap(c.button)) << c.button;
    EXPECT_TRUE(Opened(c.window)) << c.button;
    Run(0.5f);
    // Both the opened window and the settings window beneath it have a btnClose, so a search by
    // name over the whole scene could hit the wrong one. The first tap closes the upper window,
    // the second the settings.
    ASSERT_TRUE(TapOnTop("btnClose")) << c.window;
    Run(0.5f);
    ASSERT_TRUE(TapOnTop("btnClose")) << "the settings window";
    Run(0.5f);
    EXPECT_EQ(OpenWindows(), 0u) << c.window;
  }
}

TEST_F(SettingsTest, TextsFollowTheLanguage) {
  // Set before Open, so the title must come out translated on its first showing, without a later
  // refresh.
  texts_->SetLanguage("Chinese");
  ASSERT_NE(UiSettings::Open(), nullptr);
  auto* title = dynamic_cast<engine::ui::Text*>(UiDriver::Find("txtTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "设置");
}

}  // namespace
