/*
 * Checks the shake action by feeding it progress values directly, and once through the scheduler.
 * Shakes draw from a shared random generator, so each test sets its state first to get repeatable
 * moves.
 */
#include "app/Shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/GameRandom.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {
// Objects made outside a frame wait in the pool; give them back.
struct DrainPool {
  ~DrainPool() { engine::AutoreleasePool::getInstance()->clear(); }
};
}  // namespace

TEST(ShakeTest, JitterGrowsWithinTheStrengthAndReturnsToTheStart) {
  // Declared first and so destroyed last, when the test's own references are gone.
  DrainPool drain;
  struct Case {
    float sx, sy;
  } cases[] = {{10.f, 10.f}, {4.f, 0.f}, {0.f, 25.f}};
  for (const auto& c : cases) {
    CosmeticRandom::Seed(12345);
    engine::RefPtr<engine::Node> node(engine::create<engine::Node>());
    node->setPosition(100.f, 200.f);
    engine::RefPtr<Shake> shake(Shake::createWithStrength(1.f, c.sx, c.sy));
    shake->startWithTarget(node.get());
    bool moved = false;
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
      shake->update(t);
      float dx = node->getPositionX() - 100.f, dy = node->getPositionY() - 200.f;
      // The allowed distance grows with progress: strength 10 at t = 0.25 permits 2.5, and t = 0
      // permits none. A strength of 0 holds that axis still.
      EXPECT_LE(std::fabs(dx), c.sx * t + 1e-4f) << t;
      EXPECT_LE(std::fabs(dy), c.sy * t + 1e-4f) << t;
      // Guards against a shake that meets the bounds by never moving.
      moved = moved || dx != 0.f || dy != 0.f;
    }
    EXPECT_TRUE(moved);
    shake->stop();
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200.f);
  }
}

TEST(ShakeTest, SameSeedSameShakeAndTheFirstDrawsAreKnown) {
  DrainPool drain;
  // With an unseeded generator the first draws are 0 and 2116118 / 2^31, so
  // the first update at t = 1 moves by -strength on x.
  CosmeticRandom::Reset();
  engine::RefPtr<engine::Node> node(engine::create<engine::Node>());
  engine::RefPtr<Shake> shake(Shake::create(0.5f, 8.f));
  shake->startWithTarget(node.get());
  shake->update(1.f);
  EXPECT_FLOAT_EQ(node->getPositionX(), -8.f);
  // A draw r in 0 to 1 becomes r * 16 - 8 for strength 8. The second draw is about 0.000985, which
  // gives about -7.984; the first is 0 and gives -8.
  EXPECT_NEAR(node->getPositionY(), (2116118.0 / 2147483648.0) * 16.0 - 8.0, 1e-4);
  shake->stop();
}

TEST(ShakeTest, RunOnTheSchedulerEndsWhereItStarted) {
  auto* director = engine::Director::getInstance();
  director->reset();
  CosmeticRandom::Seed(7);
  engine::RefPtr<engine::Node> node(engine::create<engine::Node>());
  auto* scene = engine::create<engine::Scene>();
  director->replaceSceneNow(scene);
  scene->addChild(node.get());
  node->setPosition(30.f, 40.f);
  node->runAction(Shake::create(0.2f, 5.f));
  director->mainLoop(0.1f);
  // Together 0.1 + 10 / 60, about 0.27 s, which is past the action's 0.2 s.
  for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60.f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 40.f);
  director->reset();
}
