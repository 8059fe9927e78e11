// The fall controller on a real board: timing on the virtual clock, the
// completion callback, the refill requests and pieces whose moves are
// stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AsciiBoard.h"
#include "board/OrthoTileMapHelper.h"
#include "data/CiLevel.h"
#include "engine/Log.h"
#include "engine/TMXTiledMap.h"
#include "gameplay/CtrlFall.h"

namespace {

class FallController : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    scene = RunScene();
    fall = CtrlFall::create();
    scene->addChild(fall);
    fall->SetGrid(MapData::GetInstance());
    fall->SetRenderNode(scene);
    fall->SetFallUnitDuration(0.25f);
    fall->SetCallback([this](void*, void*) { ++callbacks; });
    fall->SetRefillRequest([this](void*, void* slot) {
      Entity* e = nextRefill.empty() ? nullptr : MakePiece(nextRefill);
      *static_cast<Entity**>(slot) = e;
      if (e != nullptr) ascii.labels[e] = 'n';
    });
  }
  // Frames of exactly 1/100 s until the callback or the limit.
  int FramesUntilDone(int limit = 10000) {
    int frames = 0;
    while (callbacks == 0 && frames < limit) {
      engine::Director::getInstance()->mainLoop(0.01f);
      ++frames;
    }
    return frames;
  }

  engine::Scene* scene = nullptr;
  CtrlFall* fall = nullptr;
  AsciiBoard ascii;
  int callbacks = 0;
  std::string nextRefill = "EliminationRed";
};

TEST_F(FallController, NothingToMoveCallsBackInsideStart) {
  ascii.Build(scene, {"ab", "cd"});
  EXPECT_TRUE(fall->IsFinished());
  fall->Start();
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(fall->IsFinished());
}

// The refill is asked for every new piece before any of them is added to
// the board's node: which piece comes where is decided first, then shown.
TEST_F(FallController, EveryNewPieceIsChosenBeforeAnyIsShown) {
  ascii.Build(scene, {"E.E", "...", "...", "a.b"});
  const size_t before = scene->getChildrenCount();
  std::vector<size_t> childrenWhenAsked;
  std::vector<Entity*> made;
  fall->SetRefillRequest([&](void*, void* slot) {
    childrenWhenAsked.push_back(scene->getChildrenCount());
    Entity* e = MakePiece("EliminationRed");
    made.push_back(e);
    *static_cast<Entity**>(slot) = e;
  });
  fall->Start();
  ASSERT_EQ(made.size(), 6u) << "two emitters fill three cells each";
  EXPECT_EQ(childrenWhenAsked, std::vector<size_t>(6, before));
  EXPECT_EQ(scene->getChildrenCount(), before + 6);
  // The first two start fading in with the first step; the others wait
  // hidden on their emitters until their own first move.
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->getParent(), scene);
    EXPECT_EQ(made[i]->isVisible(), i < 2) << "piece " << i;
  }
  FramesUntilDone();
  EXPECT_EQ(callbacks, 1);
  for (Entity* e : made) EXPECT_TRUE(e->isVisible());
}

TEST_F(FallController, GridShowsTheEndAtOnceAndTheFallTakesOneUnitPerStep) {
  ascii.Build(scene, {"E", ".", ".", "a", "."});
  fall->Start();
  // Three steps: a drops one, then the column fills from the emitter.
  EXPECT_EQ(ascii.Picture(), (std::vector<std::string>{"E", "n", "n", "n", "a"}));
  EXPECT_FALSE(fall->IsFinished());
  fall->Start();  // ignored while running
  int frames = FramesUntilDone();
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(fall->IsFinished());
  EXPECT_NEAR(frames * 0.01f, 3 * 0.25f, 0.021f);
  for (int i = 0; i < 100; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  EXPECT_EQ(callbacks, 1);
  // New pieces are shown and fully opaque when they arrive.
  for (int y = 1; y <= 3; ++y) {
    Entity* e = MapData::GetInstance()->cells[y][0].occupant;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->getOpacity(), 255);
  }
}

TEST_F(FallController, RefillWithoutAPieceIsReportedAndSkipped) {
  engine::LogCapture log;
  nextRefill.clear();
  ascii.Build(scene, {"E.", ".a", ".."});
  fall->Start();
  EXPECT_EQ(FramesUntilDone(), 25);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(ascii.Picture(), (std::vector<std::string>{"E.", "..", ".a"}));
  EXPECT_FALSE(log.messages("data").empty());
}

TEST_F(FallController, StoppedMoveStillFinishesTheFall) {
  engine::TMXTiledMap* map = engine::TMXTiledMap::create(QM_FIXTURES_DIR "/entity/board9.tmx");
  ASSERT_NE(map, nullptr);
  scene->addChild(map);
  map->setPosition(10.f, 20.f);
  fall->SetTileMap(map);
  ascii.Build(scene, {"a", ".", "."});
  Entity* a = MapData::GetInstance()->cells[0][0].occupant;
  fall->Start();
  for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop(0.01f);
  a->stopAllActions();  // for example a pooled piece reset by someone else
  FramesUntilDone();
  EXPECT_EQ(callbacks, 1);
  engine::Vec2 centre;
  OrthoTileMapHelper::GetTileCenterPosition(map, {0.f, 2.f}, centre);
  EXPECT_EQ(a->getPosition().x, centre.x + 10.f);
  EXPECT_EQ(a->getPosition().y, centre.y + 20.f);
}

TEST_F(FallController, UnseededRefillFromEqualWeights) {
  CiLevel level;
  level.EliminationAppearingProbabilities = {1, 1, 1, 1, 1};
  EntityCache::GetInstance()->SetLevelSource([&level] { return &level; });
  std::vector<std::string> ids;
  fall->SetRefillRequest([&ids](void* sender, void* slot) {
    EntityCache::GetInstance()->OnFallRequestEntity(sender, slot);
    Entity* e = *static_cast<Entity**>(slot);
    ids.push_back(e != nullptr ? e->GetConfigId() : "");
  });
  ascii.Build(scene, {"E", ".", ".", ".", ".", ".", ".", ".", "."});
  GameRandom::Reset();
  fall->Start();
  FramesUntilDone();
  EXPECT_EQ(ids, (std::vector<std::string>{"EliminationRed", "EliminationYellow", "EliminationRed",
                                           "EliminationGreen", "EliminationGreen", "EliminationGreen",
                                           "EliminationPurple", "EliminationGreen"}));
  EntityCache::GetInstance()->SetLevelSource(nullptr);
}

}  // namespace
