#include <gtest/gtest.h>

#include <vector>

#include "EntityFixture.h"
#include "engine/Action.h"
#include "entity/FadePool.h"

namespace {
class FadePoolTest : public EntityTest {};

// A pooled fade is handed out again only once no action manager runs it:
// a fade still running on one node must never be restarted on another.
TEST_F(FadePoolTest, HandsOutOnlyFadesNoLongerRunningAndLetsRunningOnesFinish) {
  engine::Scene* scene = RunScene();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 6; ++i) {
    engine::Node* n = engine::create<engine::Node>();
    scene->addChild(n);
    nodes.push_back(n);
  }
  FadePool pool;
  std::vector<engine::FadeTo*> running;
  for (engine::Node* n : nodes) {
    engine::FadeTo* fade = pool.Make(0.2f, 0, 7);
    ASSERT_NE(fade, nullptr);
    for (engine::FadeTo* other : running) EXPECT_NE(fade, other) << "a running fade was handed out again";
    EXPECT_EQ(fade->getTag(), 7);
    n->runAction(fade);
    running.push_back(fade);
  }
  // Stopped ones are free again; the pool does not grow for them.
  nodes[0]->stopAllActions();
  nodes[1]->stopAllActions();
  const size_t size = pool.Size();
  for (int i = 0; i < 2; ++i) {
    engine::FadeTo* fade = pool.Make(0.2f, 255);
    EXPECT_EQ(fade->getTag(), -1);
    EXPECT_TRUE(fade == running[0] || fade == running[1]);
    nodes[static_cast<size_t>(i)]->runAction(fade);
  }
  EXPECT_EQ(pool.Size(), size);
  // Let go of mid-run: the fades run to their end all the same.
  pool.Clear();
  Frames(20);
  EXPECT_EQ(nodes[0]->getOpacity(), 255);
  for (size_t i = 2; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->getOpacity(), 0);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}
}  // namespace
