/*
 * Gives each combat test a fresh headless scene and then checks that the test cleaned up after
 * itself. SetUp empties the shared singletons, counts the live engine objects, points file loading
 * at the fixture content, puts up a new scene and starts capturing the log. The test body adds
 * rows and nodes, steps time with Frames and reads what was reported through DataErrors. TearDown
 * empties the same shared state again and compares the object count with the first one, so both
 * methods must cover whatever global state a test can touch.
 */
#pragma once
// A running headless scene with tests/fixtures/combat as the content root,
// tables filled by the test, data errors captured, and proof that nothing
// the test made outlives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableAnimation.h"
#include "data/TableAudioEvent.h"
#include "data/TableBullet.h"
#include "data/TableDecoration.h"
#include "data/TableEffect.h"
#include "data/TableEnemy.h"
#include "data/TableEntity.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleAttack.h"
#include "data/TablePlayerRoleGrowth.h"
#include "data/TableSprite.h"
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "entity/EffectHelper.h"
#include "entity/FactoryHooks.h"
#include "entity/LevelSceneNodes.h"
#include "entity/SpriteFactory.h"

// The tables are process-wide singletons, so rows left here would show up in the next test. A
// table that combat tests start to fill has to be added to this list.
inline void ClearCombatTables() {
  TableAnimation::GetInstance()->clear();
  TableAudioEvent::GetInstance()->clear();
  TableBullet::GetInstance()->clear();
  TableDecoration::GetInstance()->clear();
  TableEffect::GetInstance()->clear();
  TableEnemy::GetInstance()->clear();
  TableEntity::GetInstance()->clear();
  TablePlayerRole::GetInstance()->clear();
  TablePlayerRoleAttack::GetInstance()->clear();
  TablePlayerRoleGrowth::GetInstance()->clear();
  TableSprite::GetInstance()->clear();
}

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    // Counted only after the director, the pool and the textures are emptied, so leftovers of an
    // earlier test are not in the baseline. The scene is created later and therefore has to be
    // gone again by the end of TearDown.
    liveAtStart_ = engine::liveObjectCount();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    // The root must follow reset() and come before the armature load below, which uses a path
    // relative to it.
    files->setContentRoot(std::string(QM_FIXTURES_DIR) + "/combat/");
    engine::CSLoader::purgeCache();
    SpriteFactory::ResetCsbCache();
    ClearCombatTables();
    Singleton<CfgGeneral>::GetInstance()->ShowDebugInfo = false;
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/test.armature.xml"));
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
    log_ = std::make_unique<engine::LogCapture>();
  }
  void TearDown() override {
    // Capturing stops before the cleanup, so DataErrors cannot be used from here on.
    log_.reset();
    ClearCombatTables();
    Singleton<CfgGeneral>::GetInstance()->ShowDebugInfo = false;
    SpriteFactory::ResetCsbCache();
    FactoryHooks::Clear();
    EffectHelper::ClearPools();
    LevelSceneNodes::Clear();
    engine::ArmatureDataManager::getInstance()->clear();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::CSLoader::purgeCache();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->reset();
    // Has to stay last: anything released after this comparison would be counted as a leak.
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "objects outlived the test";
  }
  // Runs n main loop steps synchronously. At the default step 60 frames are one second, so
  // Frames(30) advances half a second.
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  std::vector<std::string> DataErrors() const { return log_->messages("data"); }
  void ClearDataErrors() { log_->clear(); }

  // A role's grade rows: role_1 ... with the given skins (an empty skin
  // leaves a gap: that grade has no row).
  static void AddGrowthRows(const std::string& role, const std::vector<std::string>& skins) {
    // Position i becomes grade i + 1, and the numbers follow from the grade. For grade 2 that
    // gives attack value 20, need 12, "Skill2" and the forms "Cross" and "Row2", which the tests
    // rely on.
    for (size_t i = 0; i < skins.size(); ++i) {
      if (skins[i].empty()) continue;
      const int grade = static_cast<int>(i) + 1;
      CiPlayerRoleGrowth row;
      row.Id = TablePlayerRoleGrowth::RowId(role, grade);
      row.Grade = grade;
      row.Skin = skins[i];
      row.AttackValue = 10 * grade;
      row.IconId = "icon_head";
      row.SkillIconId = "skill_icon_" + std::to_string(grade);
      row.SkillNeed = 10 + grade;
      row.SkillEntityId = "Skill" + std::to_string(grade);
      row.SkillFormNames = {"Cross", "Row" + std::to_string(grade)};
      row.SkillPromptIconId = "icon_skill_prompt";
      row.SkillAdditionalAttackValue = grade;
      (*TablePlayerRoleGrowth::GetInstance())[row.Id] = row;
    }
  }

  engine::Scene* scene = nullptr;

 private:
  size_t liveAtStart_ = 0;
  std::unique_ptr<engine::LogCapture> log_;
};
