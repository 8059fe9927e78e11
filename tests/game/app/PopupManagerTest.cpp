/*
 * Checks that the bulletin shown after loading appears once, and that this is remembered in saved
 * user data as well as in memory.
 */
#include "app/PopupManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "WindowScene.h"
#include "app/UiBulletin2.h"
#include "player/UserDataKv.h"

namespace {
class PopupManagerTest : public WindowScene {
 protected:
  // The base set-up comes first because it resets the file settings made here. The stored flag is
  // blanked since the singleton outlives a test.
  void SetUp() override {
    WindowScene::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("qm_popup_manager_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setWritablePath(dir_.string());
    Singleton<UserDataKv>::GetInstance()->Insert("ShowUiBulletin2", "");
  }
  void TearDown() override {
    WindowScene::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(PopupManagerTest, TheBulletinOpensOnceAndIsRemembered) {
  PopupManager::OnFinishLoad();
  ASSERT_EQ(UiBaseWindow::OpenWindowCount(), 1u) << "the sample bulletin layout loads";
  EXPECT_EQ(Singleton<UserDataKv>::GetInstance()->GetVal("ShowUiBulletin2"), "True");
  // A separate object has to load the value from disk, so the singleton's memory cannot hide a
  // missing save.
  UserDataKv reread;
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetVal("ShowUiBulletin2"), "True") << "saved";
  ASSERT_EQ(scene_->getChildrenCount(), 1u);
  auto* root = scene_->getChildren()[0];
  Run(0.5f);
  Tap(root->findChildByNameBreadthFirst("btnClose"));
  // The window stops counting as open at the tap, while its node may stay until the next half
  // second has run.
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  Run(0.5f);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);

  PopupManager::OnFinishLoad();
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}
