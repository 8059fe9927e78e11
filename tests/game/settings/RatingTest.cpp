/*
 * Checks when the rating window offers itself and what its answers leave behind. The decision
 * combines the current level, the stored answer, a comma-separated list of levels already shown
 * and a global switch. Showing the window adds the level to that list, and a button press stores
 * the answer, so the tests rewrite both keys between cases. Saved values are read back through a
 * separate store object.
 */
#include "settings/UiRating.h"

#include "SettingsFixture.h"

namespace {

using RatingTest = SettingsFixture;

// An id has to match a whole entry between commas: "9" is in ",9,19" but not in ",19", and "40" is
// not in ",400". An empty id is found even in an empty list.
TEST(RatingListTest, WholeIdsOnly) {
  struct Case {
    const char* list;
    const char* id;
    bool has;
  };
  const Case cases[] = {
      {"", "1", false},       {",21", "1", false},   {",21", "21", true},  {",9,19", "9", true},
      {",19", "9", false},    {"9", "9", true},      {",40,80", "80", true}, {",400", "40", false},
      {",21,", "", true},     {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(UiRating::ListHasId(c.list, c.id), c.has) << c.list << " / " << c.id;
}

TEST_F(RatingTest, WorldMapShowsOnceAtTheLevelsOfTheAnswer) {
  struct Case {
    const char* answer;
    std::vector<std::string> showsAt;
  };
  const std::vector<std::string> levels{"1", "9", "20", "21", "40", "41", "61", "80", "121"};
  for (const auto& c : {Case{"", {}}, Case{"ok", {"40", "80"}}, Case{"close", {"21", "41", "61"}}}) {
    kv_->Insert("rating", c.answer);
    kv_->Insert("rating_show_flags", "");
    std::vector<std::string> shown;
    for (const auto& level : levels) {
      Singleton<UserData>::GetInstance()->SetCurrentLevel(level);
      UiTrace::ClearHistory();
      if (UiRating::CheckShowOnWorldMap()) {
        shown.push_back(level);
        EXPECT_TRUE(Opened("UiRating"));
        // The first call has already added this level to the shown list, so asking again at the
        // same level must fail.
        EXPECT_FALSE(UiRating::CheckShowOnWorldMap()) << "once per level";
      }
      // The windows pile up without answers; close them to keep the store.
      for (int i = 0; i < 5 && OpenWindows(); ++i) {
        Run(0.5f);
        Tap("btnCancel");
        Run(0.5f);
      }
      ASSERT_EQ(OpenWindows(), 0u);
      // Tapping Cancel stored "close", so the answer under test is put back before the next level
      // is tried.
      kv_->Insert("rating", c.answer);
    }
    EXPECT_EQ(shown, c.showsAt) << "answer '" << c.answer << "'";
  }
  UserDataKv saved;
  ASSERT_TRUE(saved.Load());
  // The list was cleared when the last case, "close", began, so it holds just that case's levels,
  // each added with a comma in front.
  EXPECT_EQ(saved.GetVal("rating_show_flags"), ",21,41,61");
}

TEST_F(RatingTest, SlotMachineAtLevelNineOnlyOnceAndNotFooledBySubstrings) {
  Singleton<UserData>::GetInstance()->SetCurrentLevel("9");
  kv_->Insert("rating_show_flags_slot", ",19,90");
  EXPECT_TRUE(UiRating::CheckShowOnSlotMachine()) << "\"9\" is not in \",19,90\"";
  EXPECT_EQ(kv_->GetVal("rating_show_flags_slot"), ",19,90,9");
  EXPECT_FALSE(UiRating::CheckShowOnSlotMachine());
  Singleton<UserData>::GetInstance()->SetCurrentLevel("10");
  // With the list emptied, the refusal at level 10 can come only from the level itself.
  kv_->Insert("rating_show_flags_slot", "");
  EXPECT_FALSE(UiRating::CheckShowOnSlotMachine());
  Singleton<CfgGeneral>::GetInstance()->ShowRating = false;
  Singleton<UserData>::GetInstance()->SetCurrentLevel("9");
  EXPECT_FALSE(UiRating::CheckShowOnSlotMachine()) << "ShowRating off";
  kv_->Insert("rating", "close");
  // Answer "close" at level 21 would show the window on the world map, so the refusal here comes
  // from ShowRating being off.
  Singleton<UserData>::GetInstance()->SetCurrentLevel("21");
  EXPECT_FALSE(UiRating::CheckShowOnWorldMap());
}

TEST_F(RatingTest, AnswersAreRememberedAndOkOpensTheStore) {
  MailSettings settings;
  settings.StoreLink = "https://store.example/quillmere";
  MailSettings::SetCurrent(settings);
  struct Case {
    const char* button;
    const char* answer;
    const char* url;
  };
  for (auto c : {Case{"btnOK", "ok", "https://store.example/quillmere"}, Case{"btnCancel", "close", ""},
                 Case{"btnClose", "close", ""}}) {
    // Clears the last opened address, so that the one from btnOK cannot show up in the cases that
    // expect none.
    platform::Device::Instance().Reset();
    kv_->Insert("rating", "");
    ASSERT_NE(UiRating::Open(), nullptr);
    Run(0.5f);
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(platform::Device::Instance().LastUrl(), c.url) << c.button;
    UserDataKv saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetVal("rating"), c.answer) << c.button;
    Run(0.5f);
    EXPECT_EQ(OpenWindows(), 0u) << c.button;
  }
}

}  // namespace
