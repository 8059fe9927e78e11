/*
 * Gives the outcome tests a small game they can drive by hand. SetUp saves the shared tables,
 * fills the singletons with known values and starts a scene; a test then puts entities on the
 * board with Place and advances time with Frames or Seconds. Sounds and HUD notifications end up
 * in members that the test can compare. TearDown undoes the hooks first, then restores the tables,
 * empties caches and pools, and finally compares the number of live engine objects with the one
 * taken at the start.
 */
#pragma once
// A running scene, a 9 x 9 board, a fresh level state and profile in a
// temporary save directory, sounds and HUD notifications recorded, and
// proof that nothing the test made outlives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "entity/MapData.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableEnemy.h"
#include "data/TableLevel.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCenter.h"
#include "engine/UserDefault.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/FactoryHooks.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/GameplaySlots.h"
#include "outcome/GameJudge.h"
#include "outcome/GameTracker.h"
#include "player/UserData.h"
#include "services/StatisticalUmeng.h"

namespace outcometest {

namespace fs = std::filesystem;

// A board entity with the components the outcome code reads.
inline Entity* MakeEntity(const std::string& id, int hp = 1) {
  // The entity is returned without a parent, so the caller has to attach it to the scene or hand
  // it to a stage before frames run.
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  life->SetHp(hp);
  // Starting and full hit points are the same, so an entity made with 5 begins at 5 of 5.
  life->SetHpMax(hp);
  e->AddComponent(std::make_shared<ComImpact>());
  e->AddComponent(std::make_shared<ComAdditionalData>());
  e->AddComponent(std::make_shared<ComCarry>());
  return e;
}

// Derived fixtures must call this SetUp before their own work and this TearDown after it, as root_
// and the singletons are ready only in between.
class OutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together give each test its own directory; characters unfit for a path
    // become underscores.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("qm_outcome_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto* director = engine::Director::getInstance();
    director->reset();
    // Whatever an earlier test left in the process-wide caches goes first,
    // so the count below is this test's own.
    EntityCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    engine::AutoreleasePool::getInstance()->clear();
    // Taken before the observer, scene and root exist, so TearDown has to get rid of these as well
    // to reach the same number.
    liveAtStart_ = engine::liveObjectCount();
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(std::string(QM_FIXTURES_DIR) + "/outcome/");
    files->setWritablePath(dir_.string());
    engine::UserDefault::getInstance()->setFilePath(dir_.string() + "/UserDefault.xml");
    // A fixed seed makes random choices repeat from run to run.
    GameRandom::Seed(3);
    // Nine by nine cells need 81 entries, one for each cell.
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
    GameState::GetInstance()->Reset();
    GameJudge::GetInstance()->Reset();
    // The copies must be made before the tables are cleared or overwritten below, or TearDown
    // would restore the test's own values.
    savedGeneral_ = *Singleton<CfgGeneral>::GetInstance();
    savedEnemies_ = *TableEnemy::GetInstance();
    savedLevels_ = *TableLevel::GetInstance();
    TableLevel::GetInstance()->clear();
    CiGeneral general;
    general.EliminationIds = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                              "EliminationPurple"};
    general.Evaluate = "";
    *Singleton<CfgGeneral>::GetInstance() = general;
    UserData* profile = Singleton<UserData>::GetInstance();
    profile->SetHostMirror(false);
    profile->SetPassedLevels({});
    profile->SetCurrentLevel("1");
    TableEnemy::GetInstance()->clear();
    (*TableEnemy::GetInstance())["EnemySlime"].Id = "EnemySlime";
    sounds.clear();
    // The hook captures this fixture, so TearDown must remove it before the object goes away.
    EntitySound::SetPlayer([this](const std::string& id) { sounds.push_back(id); });
    hudPosts = 0;
    observer_ = engine::create<engine::Node>();
    // The observer has no parent to keep it alive, so the fixture holds its own reference until
    // the release in TearDown.
    observer_->retain();
    engine::NotificationCenter::getInstance()->addObserver(
        observer_, [this](engine::Ref*) { ++hudPosts; }, "OnGameHudUpdated");
    scene_ = engine::create<engine::Scene>();
    // The scene becomes the running one at once, so the very first frame already updates what
    // hangs under root_.
    director->replaceSceneNow(scene_);
    root_ = engine::create<engine::Node>();
    scene_->addChild(root_);
    GameTracker::Install();
    GameTracker::GetInstance()->BeginLevel();
  }

  void TearDown() override {
    GameTracker::Uninstall();
    GameTracker::GetInstance()->BeginLevel();
    EntitySound::SetPlayer(nullptr);
    // The observer is the key for the removal, so it must still be alive here; its release comes
    // next.
    engine::NotificationCenter::getInstance()->removeAllObservers(observer_);
    observer_->release();
    GameplaySlots::Get().Reset();
    *TableEnemy::GetInstance() = savedEnemies_;
    *TableLevel::GetInstance() = savedLevels_;
    *Singleton<CfgGeneral>::GetInstance() = savedGeneral_;
    // Pools and caches let go of their objects before the director is reset and the autorelease
    // pool drained. Counting earlier would report objects that are merely waiting to be freed.
    EffectHelper::ClearPools();
    LevelSceneNodes::Clear();
    EntityCache::GetInstance()->Clear();
    MapData::GetInstance()->Reset(0, 0);
    GameState::GetInstance()->Reset();
    Singleton<StatisticalUmeng>::GetInstance()->Reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    GameRandom::Reset();
    // With an error code the deletion does not throw on a file system error, so a leftover
    // directory cannot hide the object count below.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "objects outlived the test";
  }

  // Places an entity in a cell of the board (it becomes the occupant).
  Entity* Place(const std::string& id, int x, int y, int hp = 1) {
    Entity* e = MakeEntity(id, hp);
    root_->addChild(e);
    // Cells are 80 apart, with cell (0, 0) at (40, 900) and y growing downwards: cell (2, 1) lands
    // at (200, 820).
    e->setPosition(engine::Vec2(40.f + 80.f * static_cast<float>(x), 900.f - 80.f * static_cast<float>(y)));
    e->GetComponent<ComCellAssociation>()->AssociateCoord({static_cast<float>(x), static_cast<float>(y)});
    return e;
  }
  // Time passes only through these calls, in equal steps of dt, so results do not depend on the
  // speed of the machine.
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  // The cast cuts off fractions, and the extra frame makes sure the span has really passed: 0.6
  // seconds run 37 frames, and 0 still runs one.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f) + 1); }
  // Counts exact matches of the id, so "EvaluateGood" does not count for "Evaluate".
  int Count(const std::string& sound) const {
    int n = 0;
    for (const auto& s : sounds) n += s == sound ? 1 : 0;
    return n;
  }

  std::vector<std::string> sounds;
  int hudPosts = 0;
  // The fixture takes no reference of its own to the scene or the root; both pointers are void
  // once TearDown resets the director.
  engine::Scene* scene_ = nullptr;
  engine::Node* root_ = nullptr;

 private:
  fs::path dir_;
  // Tables a level run may have loaded before; put back afterwards.
  CfgGeneral savedGeneral_;
  TableEnemy savedEnemies_;
  TableLevel savedLevels_;
  engine::Node* observer_ = nullptr;
  size_t liveAtStart_ = 0;
};

}  // namespace outcometest
