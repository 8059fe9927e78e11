// The shipped piece animations hold every clip the tables map for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ConfigLoader.h"
#include "data/TableAnimation.h"
#include "data/TableArmatureLoadInfo.h"
#include "data/TableEffect.h"
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"

namespace {
// Loads the shipped tables and armature files for each test, so table rows can be compared with
// the clips the files really hold. The content root and search paths belong to a shared instance,
// so the old values are saved first and put back afterwards.
class PieceContent : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* files = engine::FileUtils::getInstance();
    oldRoot_ = files->getContentRoot();
    oldPaths_ = files->getSearchPaths();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setSearchPaths({"studio"});
    ConfigLoader loader;
    loader.Load();
    for (auto& [id, row] : *TableArmatureLoadInfo::GetInstance()) {
      // An absent file is passed over here; a row that needs its armature then fails its own
      // lookup. A file that exists but does not load is reported at once.
      if (files->isFileExist(row.FileName)) {
        EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(row.FileName)) << row.FileName;
      }
    }
  }
  void TearDown() override {
    // Loaded armatures and layouts are dropped before the old paths return, so later tests do not
    // meet content from this root.
    engine::ArmatureDataManager::getInstance()->clear();
    engine::CSLoader::purgeCache();
    engine::AutoreleasePool::getInstance()->clear();
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(oldRoot_);
    files->setSearchPaths(oldPaths_);
  }
  // Bullets and decorations belong to the combat and board-set-up content.
  static bool IsPieceArmature(const std::string& name) {
    // With position 0, rfind can match only at the start, so this is a prefix test: BulletRed
    // would be left out, RedBullet kept.
    return name.rfind("Bullet", 0) != 0 && name.rfind("Decoration", 0) != 0;
  }

 private:
  std::string oldRoot_;
  std::vector<std::string> oldPaths_;
};
}  // namespace

TEST_F(PieceContent, ArmaturePiecesHaveEveryMappedMovement) {
  auto* armatures = engine::ArmatureDataManager::getInstance();
  int checked = 0;
  for (auto& [id, row] : *TableAnimation::GetInstance()) {
    if (row.ArmatureDataName.empty() || !IsPieceArmature(row.ArmatureDataName)) continue;
    auto data = armatures->getArmatureData(row.ArmatureDataName);
    // Fatal, unlike the clip check below, because data is dereferenced next.
    ASSERT_TRUE(data) << id << ": no armature " << row.ArmatureDataName;
    for (auto& [logical, movement] : row.AnimationNameMapping) {
      EXPECT_NE(data->getMovement(movement), nullptr) << id << ": " << logical << " -> " << movement;
    }
    ++checked;
  }
  // Keeps the test from passing on an empty or nearly empty table: at least 11 rows must have been
  // checked.
  EXPECT_GT(checked, 10);
}

TEST_F(PieceContent, EffectArmaturesExist) {
  auto* armatures = engine::ArmatureDataManager::getInstance();
  for (auto& [id, row] : *TableEffect::GetInstance()) {
    for (auto& [event, list] : row.EffectAnimation) {
      for (auto& [armature, movement] : list) {
        auto data = armatures->getArmatureData(armature);
        ASSERT_TRUE(data) << id << "/" << event << ": no armature " << armature;
        EXPECT_NE(data->getMovement(movement), nullptr) << id << "/" << event << ": " << movement;
      }
    }
  }
}

TEST_F(PieceContent, LayoutPiecesHaveEveryMappedClip) {
  int checked = 0;
  for (auto& [id, row] : *TableAnimation::GetInstance()) {
    if (row.CsbFilePath.empty()) continue;
    engine::RefPtr<engine::Node> node(engine::CSLoader::createNode(row.CsbFilePath));
    engine::RefPtr<engine::ActionTimeline> timeline(engine::CSLoader::createTimeline(row.CsbFilePath));
    ASSERT_TRUE(node) << row.CsbFilePath;
    ASSERT_TRUE(timeline) << row.CsbFilePath;
    for (auto& [logical, clip] : row.AnimationNameMapping) {
      EXPECT_TRUE(timeline->IsAnimationInfoExists(clip)) << id << ": " << logical << " -> " << clip;
    }
    ++checked;
  }
  // An exact count, so adding or dropping a row with a CsbFilePath means changing this number too.
  EXPECT_EQ(checked, 5);
}
