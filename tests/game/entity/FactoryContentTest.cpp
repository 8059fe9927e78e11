// Every id of the sample tables builds through its factory without a single
// data error, and every role reaches every grade with its icons and skins.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "entity/ComGrade.h"
#include "entity/ComSkillPrompt.h"
#include "data/ConfigLoader.h"
#include "data/TableAnimation.h"
#include "data/TableArmatureLoadInfo.h"
#include "data/TableBullet.h"
#include "data/TableCheck.h"
#include "data/TableDecoration.h"
#include "data/TableEnemy.h"
#include "data/TableEntity.h"
#include "data/TablePlayerRole.h"
#include "data/TableSprite.h"
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "entity/BulletFactory.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/DecorationFactory.h"
#include "entity/EnemyFactory.h"
#include "entity/EntityFactory.h"
#include "entity/FactoryAnimationEntity.h"
#include "entity/PlayerRoleFactory.h"
#include "entity/SpriteFactory.h"

namespace {
// Runs the sample content through the factories and fails on logged data errors, null entities, or
// a role grade without its icons or skin. SetUp loads the tables from the content directory,
// registers the armature files they name and opens a scene. The tests take their ids from the
// loaded tables instead of a fixed list, so a new row is covered without a change here. Built
// entities go into the shared scene, while a LogCapture around a build turns logged data errors
// into test failures. The singletons outlive a test, so TearDown empties them again.
class FactoryContent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(std::string(QM_CONTENT_DIR) + "/");
    files->setSearchPaths({"studio"});
    // Cleared before the load so that rows left by another test can't mix with the content. The
    // armature loop below depends on the rows this load brings in.
    TableCheck::ClearTables();
    ConfigLoader loader;
    loader.Load();
    for (auto& [id, row] : *TableArmatureLoadInfo::GetInstance())
      EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(row.FileName)) << row.FileName;
    SpriteFactory::ResetCsbCache();
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
  }
  // Empties caches and pools as well as tables, because these singletons are shared with later
  // tests in the same process.
  void TearDown() override {
    SpriteFactory::ResetCsbCache();
    engine::ArmatureDataManager::getInstance()->clear();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::CSLoader::purgeCache();
    engine::TextureCache::getInstance()->removeAllTextures();
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
  }
  // Pictures the Sprite table names that the art pass has not delivered yet
  // (the content check lists them as pending); each is reported once per
  // entity built with it, nothing else may be.
  static std::set<std::string> PendingPictures() {
    std::set<std::string> pending;
    // A row with an empty FileName names no picture, so it is not pending. Ids are collected
    // instead of file names because an entity row refers to its picture by IdSprite.
    for (auto& [id, row] : *TableSprite::GetInstance())
      if (!row.FileName.empty() && !engine::FileUtils::getInstance()->isFileExist(row.FileName)) pending.insert(id);
    return pending;
  }
  template <class Table>
  static std::vector<std::string> Ids(const Table& table) {
    std::vector<std::string> ids;
    for (auto& [id, row] : table) ids.push_back(id);
    return ids;
  }
  engine::Scene* scene = nullptr;
};
}  // namespace

TEST_F(FactoryContent, EverySampleIdBuildsWithoutADataError) {
  const std::set<std::string> pending = PendingPictures();
  struct Kind {
    const char* table;
    std::vector<std::string> ids;
    // The five factories share this signature, which lets one loop drive them all.
    Entity* (*create)(const std::string&);
  } kinds[] = {
      {"Entity", Ids(*TableEntity::GetInstance()), &EntityFactory::Create},
      {"Enemy", Ids(*TableEnemy::GetInstance()), &EnemyFactory::Create},
      {"PlayerRole", Ids(*TablePlayerRole::GetInstance()), &PlayerRoleFactory::Create},
      {"Bullet", Ids(*TableBullet::GetInstance()), &BulletFactory::Create},
      {"Decoration", Ids(*TableDecoration::GetInstance()), &DecorationFactory::Create},
  };
  int built = 0;
  for (const Kind& kind : kinds) {
    EXPECT_FALSE(kind.ids.empty()) << kind.table;
    for (const std::string& id : kind.ids) {
      // A fresh capture for this id keeps the errors of earlier builds out of its count.
      engine::LogCapture log;
      Entity* e = kind.create(id);
      ASSERT_NE(e, nullptr) << kind.table << " " << id;
      scene->addChild(e);
      ++built;
      std::vector<std::string> errors = log.messages("data");
      const CiEntity* row = TableEntity::GetInstance()->Find(id);
      // One error is forgiven if the id has an Entity row whose sprite is pending. With two errors
      // the list stays as it is and the check below fails, so a pending picture can't hide a
      // second problem.
      if (row != nullptr && pending.count(row->IdSprite) != 0 && errors.size() == 1) errors.clear();
      // gtest evaluates the streamed message only when the check fails, so front() is reached only
      // with at least one error in the list.
      EXPECT_TRUE(errors.empty()) << kind.table << " " << id << ": " << errors.front();
      // Nothing but the pending pictures may be missing from the content.
      EXPECT_FALSE(log.contains("missing atlas")) << id;
    }
  }
  EXPECT_GE(built, 40);
}

TEST_F(FactoryContent, EveryArmatureAnimationBuildsAnAnimationEntity) {
  for (auto& [id, row] : *TableAnimation::GetInstance()) {
    // Rows without an armature name are left out; this test covers armature bodies alone.
    if (row.ArmatureDataName.empty()) continue;
    engine::LogCapture log;
    Entity* e = FactoryAnimationEntity::Create(id);
    ASSERT_NE(e, nullptr) << id;
    scene->addChild(e);
    EXPECT_TRUE(log.messages("data").empty()) << id;
  }
}

TEST_F(FactoryContent, EveryRoleReachesEveryGradeWithItsIconsAndSkin) {
  for (auto& [id, row] : *TablePlayerRole::GetInstance()) {
    Entity* role = PlayerRoleFactory::Create(id);
    ASSERT_NE(role, nullptr) << id;
    scene->addChild(role);
    auto grade = role->GetComponent<ComGrade>();
    EXPECT_GE(grade->GetHighestGrade(), 3) << id;
    std::set<std::string> skins;
    // Grades count from 1, so a highest grade of 3 tries 1, 2 and 3 on the same role object.
    for (int g = 1; g <= grade->GetHighestGrade(); ++g) {
      engine::LogCapture log;
      grade->SetGrade(g);
      EXPECT_EQ(grade->GetGrade(), g) << id;
      EXPECT_TRUE(log.messages("data").empty()) << id << " grade " << g;
      EXPECT_NE(grade->GetHead(), nullptr) << id << " grade " << g;
      EXPECT_NE(role->GetComponent<ComSkillPrompt>()->GetIconSprite(), nullptr) << id;
      const std::string skin = role->GetComponent<ComSkeletonAnimation>()->GetSkeletonAnimation()->getSkin();
      EXPECT_FALSE(skin.empty()) << id << " grade " << g;
      skins.insert(skin);
    }
    // The set drops repeats: skins a, a, b leave 2 and pass, while a, a, a leave 1 and fail.
    EXPECT_GE(skins.size(), 2u) << id << ": the skin never changes with the grade";
  }
}
