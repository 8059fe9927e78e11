/*
 * Checks that choosing a language in the language window retranslates live layouts at once and is
 * stored for later runs. The fixture loads the real text table into the shared Multilanguage and
 * puts an empty scene in the director. A tap goes through the event dispatcher to the window,
 * which changes the shared language, and the LanguageSwitcher objects then rewrite the texts of
 * their own layouts. Since the text table, the key-value store and the director are shared by the
 * whole process, they are reset around the tests where their state would matter.
 */
#include "services/UiLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/Audio.h"
#include "data/Multilanguage.h"
#include "engine/AudioEngine.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/UserDataKv.h"

namespace {
class UiLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from deleting each
    // other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("qm_ui_language_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setWritablePath(dir_.string());
    engine::CSLoader::purgeCache();
    engine::AudioEngine::end();
    director_ = engine::Director::getInstance();
    director_->reset();
    scene_ = engine::create<engine::Scene>();
    director_->replaceSceneNow(scene_);
    texts_ = Singleton<Multilanguage>::GetInstance();
    texts_->Reset();
    ASSERT_TRUE(texts_->LoadFromExcelXml("language/language.xml"));
    texts_->SetLanguage("English");
  }
  void TearDown() override {
    director_->reset();
    texts_->Reset();
    engine::FileUtils::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }
  // Touches the node's centre: half its content size in its own space, converted to world space.
  // Began and ended carry the same touch id and point, so the pair counts as a click rather than a
  // drag.
  void Tap(engine::Node* node) {
    auto size = node->getContentSize();
    auto p = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    director_->getEventDispatcher()->injectTouchBegan(1, p);
    director_->getEventDispatcher()->injectTouchEnded(1, p);
  }
  std::filesystem::path dir_;
  engine::Director* director_ = nullptr;
  engine::Scene* scene_ = nullptr;
  Multilanguage* texts_ = nullptr;
};
}  // namespace

TEST_F(UiLanguageTest, ChoosingALanguageUpdatesEverySwitcherAndIsRemembered) {
  // A layout elsewhere on screen, translated by its own switcher.
  engine::RefPtr<engine::Node> other(engine::CSLoader::createNode("studio/common/ui/exit/exit.csb"));
  ASSERT_TRUE(other);
  // Declared after the layout it translates, so it is destroyed first, while the layout's nodes
  // still exist.
  LanguageSwitcher otherSwitcher;
  otherSwitcher.Init(other.get());
  otherSwitcher.Refresh();
  auto* otherTitle = dynamic_cast<engine::ui::Text*>(other->findChildByNameBreadthFirst("txtTitle"));
  EXPECT_EQ(otherTitle->getString(), "Leave the game?");

  auto* window = UiBaseWindow::CreateAndShow<UiLanguage>();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetButtons().size(), 2u) << "btnEnglish and btnChinese";
  window->Refresh();
  auto* root = window->GetRoot();
  auto* english = root->findChildByNameBreadthFirst("btnEnglish");
  auto* chinese = root->findChildByNameBreadthFirst("btnChinese");
  EXPECT_EQ(window->GetCheckFlag()->getParent(), english);
  auto* title = dynamic_cast<engine::ui::Text*>(root->findChildByNameBreadthFirst("txtTitle"));
  EXPECT_EQ(title->getString(), "Language");

  // 30 frames of 1/60 s are half a second, enough for the opening animation to end before the tap
  // needs the button's final position.
  for (int i = 0; i < 30; ++i) director_->mainLoop(1.f / 60.f);  // popped up
  Tap(chinese);
  EXPECT_EQ(texts_->GetLanguage(), "Chinese");
  EXPECT_EQ(window->GetCheckFlag()->getParent(), chinese);
  EXPECT_EQ(title->getString(), "语言");
  EXPECT_EQ(title->getFontName(), "") << "no font mapping given in this test";
  EXPECT_EQ(otherTitle->getString(), "要离开游戏吗？") << "every live switcher at once";
  EXPECT_EQ(Singleton<UserDataKv>::GetInstance()->GetVal("Language"), "Chinese");
  // A second store object, filled by Load, shows that the choice reached the disk and not just the
  // singleton's memory.
  UserDataKv saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.GetVal("Language"), "Chinese");

  window->OnClickClose();
  for (int i = 0; i < 30; ++i) director_->mainLoop(1.f / 60.f);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // The closed window's switcher is gone; the other still answers.
  texts_->SetLanguage("English");
  LanguageSwitcher::RefreshAll();
  EXPECT_EQ(otherTitle->getString(), "Leave the game?");
}

TEST_F(UiLanguageTest, WithoutAMatchingButtonOnlyTheTextsRefresh) {
  texts_->SetLanguage("German");
  auto* window = UiBaseWindow::CreateAndShow<UiLanguage>();
  ASSERT_NE(window, nullptr);
  // The parent is noted before Refresh, because with no button for German the flag has to stay
  // wherever the layout put it.
  auto* flagParent = window->GetCheckFlag()->getParent();
  window->Refresh();
  EXPECT_EQ(window->GetCheckFlag()->getParent(), flagParent);
  window->OnClickClose();
}
