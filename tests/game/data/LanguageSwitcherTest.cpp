/*
 * Checks how LanguageSwitcher puts translated texts and per-language fonts on the widgets of a
 * layout. The fixture loads a small workbook into the shared Multilanguage object, sets the font
 * for each language and builds the nodes of a test layout. A test then registers the tree with
 * Init, picks a language on the shared object and calls Refresh or RefreshAll, after which widgets
 * are read back by name. Texts, font mapping and file settings outlive a single test, so SetUp
 * puts them in a known state and TearDown clears them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/LanguageSwitcher.h"
#include "data/Multilanguage.h"
#include "engine/CSLoader.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// Cell texts go into the XML unescaped, so they must not contain markup characters.
std::string Row(std::initializer_list<const char*> cells) {
  std::string r = "<Row>";
  for (const char* c : cells) r += std::string("<Cell><Data ss:Type=\"String\">") + c + "</Data></Cell>";
  return r + "</Row>";
}
// The layout marker comes first, then a row that is passed over, then the column names and the
// texts.
const std::string kBook =
    "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Language\"><Table>" +
    Row({"FieldOrientation=Landscape"}) + Row({}) + Row({"Key", "Note", "English", "Chinese", "Klingon"}) +
    Row({"Start", "", "Start", "开始", "tagh"}) + Row({"Go", "", "Go", "走", "jaH"}) + "</Table></Worksheet></Workbook>";

class LanguageSwitcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    // The content root has to be set before createNode looks for the layout, and the layout cache
    // is emptied so that the nodes are built from these fixtures.
    files->setContentRoot(std::string(QM_FIXTURES_DIR) + "/ui");
    engine::CSLoader::purgeCache();
    texts_ = Singleton<Multilanguage>::GetInstance();
    texts_->Reset();
    ASSERT_TRUE(texts_->LoadFromExcelXmlText(kBook));
    // Klingon has texts in the workbook but no entry here, which provides the case of a language
    // without a font.
    LanguageSwitcher::SetLanguageFontMapping({{"English", "fonts/en.ttf"}, {"Chinese", "fonts/zh.ttf"}});
    root_ = engine::CSLoader::createNode("layouts/switcher.csb");
    ASSERT_TRUE(root_);
  }
  void TearDown() override {
    texts_->Reset();
    LanguageSwitcher::SetLanguageFontMapping({});
    engine::FileUtils::getInstance()->reset();
  }
  engine::ui::Text* Text(const char* name) {
    // The cast gives null when the node found is not a Text. The tests use the result unchecked,
    // so the names must match the layout.
    return dynamic_cast<engine::ui::Text*>(root_->findChildByNameBreadthFirst(name));
  }
  engine::ui::Button* Button(const char* name) {
    return dynamic_cast<engine::ui::Button*>(root_->findChildByNameBreadthFirst(name));
  }
  Multilanguage* texts_ = nullptr;
  engine::RefPtr<engine::Node> root_;
};
}  // namespace

TEST_F(LanguageSwitcherTest, RegistersLabelsAndButtonsWithKeysOrAutoFonts) {
  LanguageSwitcher s;
  s.Init(root_.get());
  // txtBoth, txtKeyOnly, txtFontOnly, txtOtherFont, txtMissingKey; btnGo. Not the
  // plain ones and not the sprite.
  EXPECT_EQ(s.GetLabelCount(), 5u);
  EXPECT_EQ(s.GetButtonCount(), 1u);
  // If Init added to the earlier registration, the label count would be 10 here.
  s.Init(root_.get());
  EXPECT_EQ(s.GetLabelCount(), 5u) << "Init starts afresh";
  s.Clear();
  EXPECT_EQ(s.GetLabelCount() + s.GetButtonCount(), 0u);
}

TEST_F(LanguageSwitcherTest, RefreshSetsTextsAndTheLanguagesFont) {
  struct Case {
    const char* language;
    const char* text;   // of the keyed nodes
    const char* font;   // on every registered node
  } cases[] = {
      {"Chinese", "开始", "fonts/zh.ttf"},
      {"English", "Start", "fonts/en.ttf"},
      {"Klingon", "tagh", nullptr},  // no font for this language: fonts stay
  };
  for (const auto& c : cases) {
    // Builds the widgets anew for each language. Otherwise the Klingon case, which expects
    // untouched fonts, would start with the font left by the English one.
    SetUp();
    LanguageSwitcher s;
    s.Init(root_.get());
    texts_->SetLanguage(c.language);
    // Both fonts are read before the refresh, as they are the values to compare with when the
    // language has no font.
    std::string ownFont = Text("txtKeyOnly")->getFontName();
    std::string autoFont = Text("txtFontOnly")->getFontName();
    s.Refresh();
    EXPECT_EQ(Text("txtBoth")->getString(), c.text) << c.language;
    EXPECT_EQ(Text("txtKeyOnly")->getString(), c.text) << c.language;
    EXPECT_EQ(Text("txtFontOnly")->getString(), "kept") << "no key, text kept";
    EXPECT_EQ(Text("txtOtherFont")->getString(), "kept too");
    EXPECT_EQ(Text("txtMissingKey")->getString(), "") << "a missing key gives the empty default";
    EXPECT_EQ(Text("txtPlain")->getString(), "plain");
    EXPECT_EQ(Button("btnPlain")->getTitleText(), "plain");
    if (c.font) {
      EXPECT_EQ(Text("txtBoth")->getFontName(), c.font);
      EXPECT_EQ(Text("txtKeyOnly")->getFontName(), c.font);
      EXPECT_EQ(Text("txtFontOnly")->getFontName(), c.font);
      EXPECT_EQ(Button("btnGo")->getTitleFontName(), c.font);
    } else {
      EXPECT_EQ(Text("txtKeyOnly")->getFontName(), ownFont);
      EXPECT_EQ(Text("txtFontOnly")->getFontName(), autoFont);
    }
    EXPECT_EQ(Text("txtPlain")->getFontName(), "fonts/own.ttf") << "unregistered nodes keep their font";
  }
}

TEST_F(LanguageSwitcherTest, RefreshAllReachesEveryLiveSwitcher) {
  engine::RefPtr<engine::Node> other(engine::CSLoader::createNode("layouts/switcher.csb"));
  ASSERT_TRUE(other);
  // Created with new so that it can be destroyed in the middle of the test while b lives on. Each
  // switcher has a layout of its own, which makes it visible which of them was refreshed.
  auto* a = new LanguageSwitcher();
  LanguageSwitcher b;
  a->Init(root_.get());
  b.Init(other.get());
  texts_->SetLanguage("Chinese");
  LanguageSwitcher::RefreshAll();
  EXPECT_EQ(Button("btnGo")->getTitleText(), "走");
  auto* otherGo = dynamic_cast<engine::ui::Button*>(other->findChildByNameBreadthFirst("btnGo"));
  EXPECT_EQ(otherGo->getTitleText(), "走");
  delete a;  // leaves the set of live switchers
  texts_->SetLanguage("English");
  LanguageSwitcher::RefreshAll();
  // The node itself is still alive through root_, so it simply keeps the Chinese text while the
  // other layout turns English.
  EXPECT_EQ(Button("btnGo")->getTitleText(), "走") << "a dead switcher is not refreshed";
  EXPECT_EQ(otherGo->getTitleText(), "Go");
}

TEST_F(LanguageSwitcherTest, SharedSwitcherTranslatesALayoutOnceAndKeepsNodesSafe) {
  texts_->SetLanguage("English");
  // The static form takes a layout root and translates it at once, with no switcher object in the
  // test.
  LanguageSwitcher::Refresh(root_.get());
  EXPECT_EQ(Text("txtBoth")->getString(), "Start");
  // The registered nodes are kept alive by the switcher, so dropping the
  // layout and refreshing everything is safe.
  root_ = nullptr;
  texts_->SetLanguage("Chinese");
  LanguageSwitcher::RefreshAll();
  engine::RefPtr<engine::Node> next(engine::CSLoader::createNode("layouts/switcher.csb"));
  // A second layout goes through the same static call after the first one was dropped, and gets
  // the language set in the meantime.
  LanguageSwitcher::Refresh(next.get());
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(next->findChildByNameBreadthFirst("txtBoth"))->getString(), "开始");
}

// A switcher refreshed again and again keeps its looked-up texts only while
// the text tables stay the same: a language switch, a workbook loaded on top
// or a text changed by hand in between must all show on the next refresh.
TEST_F(LanguageSwitcherTest, RepeatedRefreshFollowsEveryChangeOfTheTexts) {
  LanguageSwitcher s;
  s.Init(root_.get());
  texts_->SetLanguage("English");
  s.Refresh();
  s.Refresh();
  EXPECT_EQ(Text("txtBoth")->getString(), "Start");
  EXPECT_EQ(Button("btnGo")->getTitleText(), "Go");

  texts_->SetLanguage("Chinese");
  s.Refresh();
  EXPECT_EQ(Text("txtBoth")->getString(), "开始") << "language switch";
  EXPECT_EQ(Button("btnGo")->getTitleText(), "走");

  const std::string override =
      "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Language\"><Table>" +
      Row({"FieldOrientation=Landscape"}) + Row({}) + Row({"Key", "Note", "English", "Chinese"}) +
      Row({"Start", "", "Begin", "起"}) + "</Table></Worksheet></Workbook>";
  // This workbook has only the key Start. Its Chinese text changes to the new one, while Go keeps
  // the text of the first workbook, as the button check further down shows.
  ASSERT_TRUE(texts_->LoadFromExcelXmlText(override));
  s.Refresh();
  EXPECT_EQ(Text("txtBoth")->getString(), "起") << "a workbook loaded on top";

  // Here the text tables stay the same and only the widgets change, so unchanged tables alone are
  // no reason to skip a widget.
  Text("txtBoth")->setString("changed by hand");
  Button("btnGo")->setTitleText("changed too");
  s.Refresh();
  EXPECT_EQ(Text("txtBoth")->getString(), "起") << "the key's text comes back";
  EXPECT_EQ(Button("btnGo")->getTitleText(), "走");

  texts_->Reset();
  s.Refresh();
  EXPECT_EQ(Text("txtBoth")->getString(), "") << "no texts after a reset";
}

// A refresh that finds a label as it left it skips it: anything done to the
// label in between (its font, its size, the font mapping) must still be
// undone by the next refresh, exactly as a full refresh would.
TEST_F(LanguageSwitcherTest, RepeatedRefreshUndoesWhateverChangedTheLabelInBetween) {
  struct Case {
    const char* what;
    // Runs between two refreshes, on a label that the first one has already brought up to date.
    std::function<void(engine::ui::Text*)> change;
    const char* font;  // expected on txtBoth afterwards
  } cases[] = {
      {"nothing", [](engine::ui::Text*) {}, "fonts/en.ttf"},
      {"the widget's font", [](engine::ui::Text* t) { t->setFontName("fonts/own.ttf"); },
       "fonts/en.ttf"},
      {"the renderer's font",
       [](engine::ui::Text* t) { t->getVirtualRenderer()->setFontFile("fonts/own.ttf"); },
       "fonts/en.ttf"},
      {"the widget's size", [](engine::ui::Text* t) { t->setContentSize(engine::Size(1, 1)); },
       "fonts/en.ttf"},
      {"the font mapping",
       [](engine::ui::Text*) { LanguageSwitcher::SetLanguageFontMapping({{"English", "fonts/zh.ttf"}}); },
       "fonts/zh.ttf"},
  };
  for (const auto& c : cases) {
    // Gives each case new widgets and the original font mapping, so that one change can't affect
    // the next case.
    SetUp();
    LanguageSwitcher s;
    s.Init(root_.get());
    texts_->SetLanguage("English");
    s.Refresh();
    engine::ui::Text* text = Text("txtBoth");
    // Measured after the first refresh, this is the size that the label must have again after the
    // second.
    const engine::Size fresh = text->getContentSize();
    c.change(text);
    s.Refresh();
    EXPECT_EQ(text->getString(), "Start") << c.what;
    EXPECT_EQ(text->getFontName(), c.font) << c.what;
    // Holds for either font: the widget must take over the size of its renderer, so a size of 1 by
    // 1 set by hand can't remain.
    EXPECT_EQ(text->getContentSize(), text->getVirtualRenderer()->getContentSize()) << c.what;
    // The size may differ with another font, so the first measurement only applies where the
    // English font is expected again.
    if (std::string(c.font) == "fonts/en.ttf") {
      EXPECT_EQ(text->getContentSize(), fresh) << c.what;
    }
  }
}
