/*
 * Builds a battle stage in code and takes it down again around each test. SetUp resets the shared
 * singletons, counts the live engine objects and attaches a stage to a new scene; a test then adds
 * fighters with Enemy and Role and moves time on with Frames. TearDown empties the same singletons
 * and compares the count, so an object still held by a test, a pool or a singleton fails that
 * test.
 */
#pragma once
// A running scene with a battle stage (waves, roles, pop-up node, mask),
// hand-made roles and enemies, and proof that nothing outlives the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "entity/MapData.h"
#include "entity/ComAttack.h"
#include "entity/ComAttackResistance.h"
#include "common/GameRandom.h"
#include "engine/Engine.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCollecting.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntitySound.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/GameplaySlots.h"

// QM_FIXTURES_DIR has to be a string literal, because it is joined to the path by adjacency;
// inline gives the files that include this header one shared string.
inline const std::string kConnectCombatFixtures = QM_FIXTURES_DIR "/connect/";

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    // Counted after the director and the autorelease pool are emptied, so leftovers of an earlier
    // test do not raise the starting figure.
    liveAtStart_ = engine::liveObjectCount();
    GameRandom::Seed(11);
    GameState::GetInstance()->Reset();
    GameplaySlots::Get().Reset();
    sounds.clear();
    // The player captures this fixture, which is why TearDown replaces it with nullptr before the
    // fixture goes away.
    EntitySound::SetPlayer([this](const std::string& id) { sounds.push_back(id); });
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
    stage = LyrStage::create();
    scene->addChild(stage);
    // These nodes are set by hand; Enemy and Role need middleNode, since they add their entities
    // to it.
    stage->middleNode = engine::create<engine::Node>();
    stage->addChild(stage->middleNode);
    stage->popupNode = engine::create<engine::Node>();
    stage->addChild(stage->popupNode);
    stage->maskLayer = engine::create<engine::Node>();
    stage->addChild(stage->maskLayer);
  }
  // The order matters: the records are released while the scene still holds the stage, and the
  // count comes last, once the pools, the director and the autorelease pool have let go of their
  // objects.
  void TearDown() override {
    stage->ReleaseRecords();
    scene->removeAllChildren();
    EntitySound::SetPlayer(nullptr);
    GameplaySlots::Get().Reset();
    EffectHelper::ClearPools();
    LevelSceneNodes::Clear();
    GameState::GetInstance()->Reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    GameRandom::Reset();
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "objects outlived the test";
  }
  // At the default step 60 frames make one second.
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }

  // An enemy is both a child of middleNode and a member of its wave. By default it stands at x
  // 600, level with the roles and 500 to their right.
  Entity* Enemy(size_t wave, int hp, std::vector<std::string> resists = {}, float x = 600.f) {
    Entity* e = Entity::create();
    e->SetConfigId("Enemy");
    auto life = std::make_shared<ComLife>();
    e->AddComponent(life);
    life->SetHpMax(hp);
    life->SetHp(hp);
    auto resistance = std::make_shared<ComAttackResistance>();
    e->AddComponent(resistance);
    resistance->SetColors(resists);
    auto rect = std::make_shared<ComBoundingRect>();
    rect->size = engine::Size(100.f, 120.f);
    rect->centerPosition = engine::Vec2(0.f, 60.f);
    e->AddComponent(rect);
    e->AddComponent(std::make_shared<ComAdditionalData>());
    e->setPosition(engine::Vec2(x, 300.f));
    stage->middleNode->addChild(e);
    stage->AddToWave(wave, e);
    return e;
  }

  // A role of a colour; kind < 0: no attack data.
  Entity* Role(const std::string& id, const std::string& color, int attack, int kind = ComAttack::KindMelee,
               float x = 100.f) {
    Entity* e = Entity::create();
    e->SetConfigId(id);
    auto data = std::make_shared<ComAdditionalData>();
    data->texts["Color"] = color;
    e->AddComponent(data);
    auto collecting = std::make_shared<ComCollecting>();
    // The collected id is built from the colour: Red gives EliminationRed.
    collecting->entityIds.insert("Elimination" + color);
    e->AddComponent(collecting);
    if (kind >= 0) {
      auto a = std::make_shared<ComAttack>();
      a->SetAttackValue(attack);
      ComAttack::Param p;
      p.kind = kind;
      p.hurtDelay = 0.1f;
      p.bulletDelay = 0.2f;
      // Keys 1 and 2 share one set of delays; at the default frame step 0.1 s is 6 frames and 0.2
      // s is 12.
      a->SetParam(1, p);
      a->SetParam(2, p);
      e->AddComponent(a);
    }
    auto rect = std::make_shared<ComBoundingRect>();
    rect->size = engine::Size(80.f, 100.f);
    e->AddComponent(rect);
    auto skeleton = std::make_shared<ComSkeletonAnimation>();
    // The Lv1 and Lv2 names lead to the same clips, so the clip being played does not tell the two
    // levels apart.
    skeleton->SetMapping({{"Idle", "idle"},
                          {"Activate", "activate"},
                          {"AttackReadyLv1", "ready"},
                          {"AttackRushLv1", "rush"},
                          {"AttackHitLv1", "hit"},
                          {"AttackBackLv1", "back"},
                          {"AttackReadyLv2", "ready"},
                          {"AttackRushLv2", "rush"},
                          {"AttackHitLv2", "hit"},
                          {"AttackBackLv2", "back"},
                          {"AttackLv1", "shoot"},
                          {"AttackLv2", "shoot"},
                          {"Run", "run"}});
    skeleton->SetSkeletonAnimation(engine::SkeletonAnimation::createWithFile(
        kConnectCombatFixtures + "role.skeleton.xml", kConnectCombatFixtures + "role.atlas"));
    e->AddComponent(skeleton);
    e->setPosition(engine::Vec2(x, 300.f));
    stage->middleNode->addChild(e);
    // Roles are filed by id, so a second role with the same id takes over the entry while the
    // first stays under middleNode.
    stage->roles[id] = e;
    return e;
  }

  engine::Scene* scene = nullptr;
  LyrStage* stage = nullptr;
  std::vector<std::string> sounds;

 private:
  size_t liveAtStart_ = 0;
};
