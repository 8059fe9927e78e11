/*
 * Isolates each level test from the process-wide singletons the level code works on. SetUp empties
 * them, points the file and profile paths at the fixtures and a directory of the test's own, and
 * installs factories that count their calls; TearDown takes these out again. A derived fixture
 * calls the base SetUp before adding its own state and the base TearDown after removing it.
 * MakeEntity supplies the entities for the three factories, and RunScene and Frames drive the
 * director.
 */
#pragma once
// Shared set-up for the level builders' tests: a fresh director, the test
// maps and the content's layouts on the search path, simple board entities
// instead of the game's factories, and a save directory for the profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "board/GameState.h"
#include "board/LevelFactories.h"
#include "entity/MapData.h"
#include "common/GameClock.h"
#include "common/GameRandom.h"
#include "data/TableBorderSpecification.h"
#include "data/TableLevel.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComForms.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComSkillCarry.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/LevelSceneNodes.h"
#include "entity/RoleCache.h"

namespace leveltest {

namespace fs = std::filesystem;

// A board or stage entity with the data components the builders fill.
inline Entity* MakeEntity(const std::string& id, int hp = 1) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  // Kept in a local because the hit points are set after the component has joined the entity.
  // Current and maximum value are the same, so the entity starts unhurt.
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  life->SetHp(hp);
  life->SetHpMax(hp);
  e->AddComponent(std::make_shared<ComContainable>());
  e->AddComponent(std::make_shared<ComLockable>());
  e->AddComponent(std::make_shared<ComForms>());
  e->AddComponent(std::make_shared<ComAdditionalData>());
  e->AddComponent(std::make_shared<ComCarry>());
  e->AddComponent(std::make_shared<ComSkillCarry>());
  e->AddComponent(std::make_shared<ComEliminationProperty>());
  return e;
}

// Base fixture for tests that build or start levels. The factories it installs capture this
// object, so they must not outlive it.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parametrised tests contain a '/', which would split the directory name into two
    // levels; anything but letters and digits becomes '_'. The cast keeps isalnum defined for
    // negative char values.
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // the tests of one process apart.
    root_ = fs::temp_directory_path() / ("qm_level_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(std::string(QM_FIXTURES_DIR) + "/level/");
    files->addSearchPath(std::string(QM_CONTENT_DIR) + "/");
    files->setWritablePath(root_.string());
    engine::UserDefault::getInstance()->setFilePath(root_.string() + "/UserDefault.xml");
    // A fixed seed makes random choices repeat from run to run.
    GameRandom::Seed(11);
    MapData::GetInstance()->Reset(0, 0);
    GameState::GetInstance()->Reset();
    // An id starting with "Unknown" yields null, which lets a test play through an entity that
    // cannot be built. The call is counted before that, so failed builds appear in made too.
    LevelFactories::SetEntityCreator([this](const std::string& id) -> Entity* {
      ++made[id];
      return id.rfind("Unknown", 0) == 0 ? nullptr : MakeEntity(id);
    });
    // Here just ids starting with "Decoration" succeed; others give null. Both creators count into
    // the same map.
    LevelFactories::SetDecorationCreator([this](const std::string& id) -> Entity* {
      ++made[id];
      return id.rfind("Decoration", 0) == 0 && id != "NoSuchDecoration" ? MakeEntity(id) : nullptr;
    });
    // Counted apart from made, so a test can tell whether an entity came through the cache or
    // straight from LevelFactories.
    EntityCache::GetInstance()->SetFactory([this](const std::string& id) -> Entity* {
      ++cached[id];
      return id.rfind("Unknown", 0) == 0 ? nullptr : MakeEntity(id);
    });
    // Leaves a single border specification, "1", with one entity id for the two upright sides and
    // one for the two level sides.
    TableBorderSpecification::GetInstance()->clear();
    CiBorderSpecification border;
    border.Id = "1";
    border.LeftId = "BorderVertical";
    border.RightId = "BorderVertical";
    border.TopId = "BorderHorizontal";
    border.BottomId = "BorderHorizontal";
    (*TableBorderSpecification::GetInstance())["1"] = border;
  }

  void TearDown() override {
    // The lambdas hold a pointer to this test, so they are removed before it is destroyed.
    LevelFactories::SetEntityCreator(nullptr);
    LevelFactories::SetDecorationCreator(nullptr);
    EntityCache* cache = EntityCache::GetInstance();
    cache->Clear();
    cache->SetFactory(nullptr);
    RoleCache::GetInstance()->Clear();
    RoleCache::GetInstance()->SetFactory(nullptr);
    TableBorderSpecification::GetInstance()->clear();
    TableLevel::GetInstance()->clear();
    GameState::GetInstance()->Reset();
    MapData::GetInstance()->Reset(0, 0);
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    LevelSceneNodes::Clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    GameClock::UseSystem();
    GameRandom::Reset();
    std::error_code ec;
    // With an error code, remove_all reports a failure there instead of throwing out of TearDown.
    fs::remove_all(root_, ec);
  }

  // Gives the director an empty running scene at once, without waiting for a frame.
  engine::Scene* RunScene() {
    auto* s = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(s);
    return s;
  }
  // Steps the main loop by hand with a fixed time step: 60 frames at the default make about one
  // second of game time, however long the test really takes.
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }

  std::map<std::string, int> made;    // LevelFactories builds by id
  std::map<std::string, int> cached;  // entity cache builds by id
  fs::path root_;
};

}  // namespace leveltest
