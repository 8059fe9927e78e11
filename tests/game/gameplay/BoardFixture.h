/*
 * Builds board pieces out of components in code and runs each test against the shared director,
 * map, slots and pools. SetUp clears that global state, records how many engine objects are alive,
 * then puts root_ under a new scene; Place hangs pieces on root_ and Frames drives the director.
 * TearDown undoes the setup and compares the count again. A derived fixture therefore calls
 * BoardTest::SetUp first and BoardTest::TearDown last, releasing its own objects before the final
 * count.
 */
#pragma once
// A fresh director and board grid per test, hand-made pieces placed in
// cells, and proof that nothing the test made outlives it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "entity/MapData.h"
#include "common/GameRandom.h"
#include "engine/Engine.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComArmature.h"
#include "entity/EntitySound.h"
#include "gameplay/GameplaySlots.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/LevelSceneNodes.h"

// A board piece that connects with the listed ids (its own id when none).
inline Entity* MakeBoardPiece(const std::string& id, std::initializer_list<const char*> connects = {},
                              bool connectFirst = true) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  // Current and maximum hit points start equal, so a test can read damage as hp below the maximum.
  life->SetHp(1);
  life->SetHpMax(1);
  auto connect = std::make_shared<ComConnect>();
  ComConnect::IdSet ids;
  // A given list replaces the default instead of adding to it: id "A" with {"B"} connects with B
  // only, so a piece that must also match its own kind has to list its own id.
  if (connects.size() == 0) ids.emplace(id, "");
  for (const char* c : connects) ids.emplace(c, "");
  connect->SetConnectableIds(ids);
  connect->connectFirst = connectFirst;
  e->AddComponent(connect);
  e->AddComponent(std::make_shared<ComImpact>());
  e->AddComponent(std::make_shared<ComLockable>());
  e->AddComponent(std::make_shared<ComAdditionalData>());
  e->AddComponent(std::make_shared<ComEliminationProperty>());
  auto circle = std::make_shared<ComBoundingCircle>();
  circle->SetRadius(30.f);
  e->AddComponent(circle);
  return e;
}

// The two literals are joined at compile time, so QM_FIXTURES_DIR must expand to a string literal.
inline const std::string kConnectFixtures = QM_FIXTURES_DIR "/connect/";

// Gives a piece the fixture's armature body with the clips the connection plays.
inline ComArmature* GiveArmature(Entity* e) {
  auto armature = std::make_shared<ComArmature>();
  armature->SetMapping({{"Idle", "idle"},
                        {"ActivateKeep", "keep1"},
                        {"ActivateKeep2", "keep2"},
                        {"ActivateKeep3", "keep3"},
                        {"Deactivate", "deactivate"},
                        {"ConnectImpactEnter", "enter"},
                        {"ConnectImpactExit", "exit"}});
  armature->SetArmatureMain(engine::Armature::create("ConnectPiece"));
  e->AddComponent(armature);
  return armature.get();
}

inline std::string Movement(Entity* e) {
  auto* armature = e->FindComponent<ComArmature>();
  // "-" covers both a missing component and a missing main armature, so callers can compare text
  // without null checks.
  if (armature == nullptr || armature->GetArmatureMain() == nullptr) return "-";
  return armature->GetArmatureMain()->getAnimation()->getCurrentMovementID();
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    // Counted after the clean-up above, so leftovers from an earlier test don't enter the
    // baseline.
    liveAtStart_ = engine::liveObjectCount();
    // One type per cell: 9 * 9 = 81.
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
    // A fixed seed makes random choices repeat from run to run.
    GameRandom::Seed(7);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kConnectFixtures + "connect.armature.xml");
    GameplaySlots::Get().Reset();
    GameplaySlots::Get().lineMaker = [] { return Entity::create(); };
    sounds.clear();
    // The callback captures this fixture, so TearDown must unset it before the fixture is
    // destroyed.
    EntitySound::SetPlayer([this](const std::string& id) { sounds.push_back(id); });
    scene_ = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene_);
    root_ = engine::create<engine::Node>();
    // This extra reference keeps root_ valid even if a test replaces the scene; the release in
    // TearDown pairs with it.
    root_->retain();
    scene_->addChild(root_);
  }
  void TearDown() override {
    root_->removeAllChildren();
    root_->removeFromParent();
    root_->release();
    EntitySound::SetPlayer(nullptr);
    GameplaySlots::Get().Reset();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kConnectFixtures + "connect.armature.xml");
    EffectHelper::ClearPools();
    LevelSceneNodes::Clear();
    MapData::GetInstance()->Reset(0, 0);
    engine::Director::getInstance()->reset();
    // Autoreleased objects stay alive until the pool drains, so this has to come before the count.
    engine::AutoreleasePool::getInstance()->clear();
    GameRandom::Reset();
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "objects outlived the test";
  }
  // Places a piece in a cell (it becomes the cell's occupant).
  Entity* Place(const std::string& id, float x, float y, std::initializer_list<const char*> connects = {},
                bool connectFirst = true) {
    Entity* e = MakeBoardPiece(id, connects, connectFirst);
    root_->addChild(e);
    e->GetComponent<ComCellAssociation>()->AssociateCoord({x, y});
    return e;
  }
  void Frames(int n, float dt = 1.f / 60.f) {
    // Simulated time is n * dt: 6 default frames advance 0.1 s.
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }

  engine::Node* root_ = nullptr;
  engine::Scene* scene_ = nullptr;
  // Ids in the order played, repeats kept, so tests can count them.
  std::vector<std::string> sounds;

 private:
  size_t liveAtStart_ = 0;
};
