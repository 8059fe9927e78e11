/*
 * Builds board pieces by hand and runs each test between two counts of live engine objects,
 * failing it when the counts differ. Set-up empties the director and the pool before the first
 * count, then prepares a 9 by 9 map, a fixed random seed and an entity factory for the cache.
 * Tear-down lets go of every holder in turn, drains the pool last, and only then counts again. A
 * test must therefore leave no reference of its own behind.
 */
#pragma once
// A fresh director and empty caches per test, test-made board entities, and
// proof that nothing the test made outlives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/MapData.h"
#include "common/GameRandom.h"
#include "engine/Engine.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComFall.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/LevelSceneNodes.h"
#include "entity/RoleCache.h"

// A board piece with the board components, as the factory would give it.
inline Entity* MakePiece(const std::string& id, int hp = 1, int hpMax = 1) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  life->SetHp(hp);
  life->SetHpMax(hpMax);
  auto connect = std::make_shared<ComConnect>();
  // A piece connects with its own id by default, so two of the same colour match without further
  // setup.
  connect->SetConnectableIds({{id, ""}});
  e->AddComponent(connect);
  e->AddComponent(std::make_shared<ComImpact>());
  e->AddComponent(std::make_shared<ComFall>());
  e->AddComponent(std::make_shared<ComContainable>());
  e->AddComponent(std::make_shared<ComLockable>());
  auto data = std::make_shared<ComAdditionalData>();
  e->AddComponent(data);
  e->AddComponent(std::make_shared<ComCarry>());
  e->AddComponent(std::make_shared<ComEliminationProperty>());
  auto circle = std::make_shared<ComBoundingCircle>();
  circle->SetRadius(30.f);
  e->AddComponent(circle);
  return e;
}

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    liveAtStart_ = engine::liveObjectCount();
    MapData::GetInstance()->Reset(9, 9);
    GameRandom::Seed(7);
    EntityCache::GetInstance()->SetFactory([this](const std::string& id) -> Entity* {
      // Counted before the id is examined, so a refused request is included in built.
      ++built;
      // rfind with position 0 is a prefix test: "UnknownThing" gets nullptr, which lets tests see
      // how the cache handles a factory that fails.
      if (id.rfind("Unknown", 0) == 0) return nullptr;
      return MakePiece(id);
    });
  }
  void TearDown() override {
    EntityCache* cache = EntityCache::GetInstance();
    cache->Clear();
    // The factory captures this fixture, which is destroyed after the test, so the shared cache
    // must not keep it. The level source may refer to a test's locals in the same way.
    cache->SetFactory(nullptr);
    cache->SetLevelSource(nullptr);
    cache->ClearRestoreSteps();
    RoleCache::GetInstance()->Clear();
    RoleCache::GetInstance()->SetFactory(nullptr);
    EffectHelper::ClearPools();
    LevelSceneNodes::Clear();
    MapData::GetInstance()->Reset(0, 0);
    engine::Director::getInstance()->reset();
    // Drained after everything above has dropped its references, since objects still in the pool
    // would count as live below.
    engine::AutoreleasePool::getInstance()->clear();
    GameRandom::Reset();
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "objects outlived the test";
  }
  engine::Scene* RunScene() {
    auto* s = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(s);
    return s;
  }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  // Places a piece in a cell under `parent`.
  Entity* Place(engine::Node* parent, const std::string& id, float x, float y) {
    Entity* e = MakePiece(id);
    parent->addChild(e);
    // x is the column and y the row, so Place(scene, id, 2, 1) fills cells[1][2]. Nothing checks
    // whether the cell was taken: the newcomer simply becomes its occupant.
    e->GetComponent<ComCellAssociation>()->AssociateCoord({x, y});
    return e;
  }

  int built = 0;

 private:
  size_t liveAtStart_ = 0;
};
