// Each board mechanism on a small fixture board, played through the real
// level scene by synthetic touches: a red column is dragged away from the
// mechanism, and once the round is back to waiting for input the mechanism
// has acted; the transformer turns its neighbours while it is connected and
// turns them back when it is taken out again.
#include <gtest/gtest.h>

#include "SampleGameSuite.h"
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/ConfiguratorLevelData.h"
#include "entity/MapData.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "common/PlayStats.h"
#include "data/TableLevel.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"
#include "entity/GameEntityFind.h"
#include "gameplay/CtrlGameplay.h"
#include "engine/FileUtils.h"
#include "gameplay/RoundSimulator.h"
#include "player/UserData.h"
#include "common/Singleton.h"

namespace {
using V = engine::Vec2;

class MechanismLevel : public SampleGameSuite {
 protected:
  static void SetUpTestSuite() { PrepareSuite("mech"); }
  static void TearDownTestSuite() { FinishSuite(); }

  // Starts a copy of level "1" on the fixture board and waits for input.
  bool Start(const std::string& board) {
    const CiLevel* one = TableLevel::GetInstance()->Find("1");
    if (one == nullptr) return false;
    CiLevel row = *one;
    row.Id = "Mechanism_" + board;
    row.MapFileName = std::string(QM_FIXTURES_DIR) + "/level/mechanism_" + board + ".tmx";
    row.Steps = 20;
    (*TableLevel::GetInstance())[row.Id] = row;
    UserData* user = Singleton<UserData>::GetInstance();
    if (user->GetEnergy() < 100) user->SetEnergy(1000);
    engine::Director::getInstance()->reset();
    if (!ConfiguratorLevelData::StartLevel(row.Id)) return false;
    return WaitForInput();
  }
  bool WaitForInput() {
    for (int i = 0; i < 60 * 120; ++i) {
      engine::Director::getInstance()->mainLoop(1.f / 30.f);
      CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
      if (round != nullptr && round->GetState() == CtrlGameplay::State::WaitingForInput) return true;
    }
    return false;
  }
  static Entity* At(float x, float y) { return MapData::GetInstance()->GetCell(x, y)->occupant; }
  static V World(Entity* e) { return e->getParent()->convertToWorldSpace(e->getPosition()); }
  static std::string Id(float x, float y) {
    Entity* e = At(x, y);
    return e != nullptr ? e->GetConfigId() : "-";
  }
  static int CountOnGround(const std::string& id) {
    std::vector<Entity*> found;
    GameEntityFind::FindEntitiesOnGround(id, found);
    return static_cast<int>(found.size());
  }
  // Drags the red column on the left (three pieces) and plays the round out.
  bool PlayRedColumn() {
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    input->injectTouchBegan(3, World(At(0, 1)));
    input->injectTouchMoved(3, World(At(0, 2)));
    input->injectTouchMoved(3, World(At(0, 3)));
    input->injectTouchEnded(3, World(At(0, 3)));
    CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    if (round == nullptr || round->GetState() != CtrlGameplay::State::Round) return false;
    return WaitForInput();
  }

  engine::LogCapture quiet_;
};

TEST_F(MechanismLevel, AnExpansionistSpreadsIntoANeighbourAfterTheRound) {
  ASSERT_TRUE(ready_);
  ASSERT_TRUE(Start("expand"));
  ASSERT_EQ(Id(3, 3), "Expansionist");
  EXPECT_EQ(CountOnGround("Expansionist"), 1);
  ASSERT_TRUE(PlayRedColumn());
  EXPECT_EQ(PlayStats::Get().expansions, 1);
  EXPECT_EQ(CountOnGround("Expansionist"), 2);
  int around = 0;
  for (V n : {V(3, 2), V(4, 3), V(3, 4), V(2, 3)}) around += Id(n.x, n.y) == "Expansionist" ? 1 : 0;
  EXPECT_EQ(around, 1) << "the new one stands beside the first";
}

TEST_F(MechanismLevel, AnEruptorThrowsItsRocksOntoTheNearestPieces) {
  ASSERT_TRUE(ready_);
  ASSERT_TRUE(Start("erupt"));
  EXPECT_EQ(CountOnGround("Rock"), 0);
  ASSERT_TRUE(PlayRedColumn());
  EXPECT_EQ(PlayStats::Get().eruptions, 2);
  EXPECT_EQ(CountOnGround("Rock"), 2);
  int near = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) near += Id(3.f + dx, 3.f + dy) == "Rock" ? 1 : 0;
  EXPECT_EQ(near, 2) << "inside out: the nearest pieces are hit first";
}

TEST_F(MechanismLevel, ABreakerJumpsOntoAPieceAndLeavesItsCellToTheFall) {
  ASSERT_TRUE(ready_);
  // A seed under which the opening jump leaves the red column alone.
  GameRandom::Seed(1);
  ASSERT_TRUE(Start("breaker"));
  // Breakers act in every round, the level's opening one included.
  EXPECT_EQ(PlayStats::Get().breaks, 1);
  std::vector<Entity*> breakers;
  GameEntityFind::FindEntitiesOnGround("Breaker", breakers);
  ASSERT_EQ(breakers.size(), 1u);
  Entity* breaker = breakers.front();
  const V from = breaker->GetComponent<ComCellAssociation>()->coord;
  EXPECT_NE(from, V(3, 3));
  EXPECT_NE(At(3, 3), nullptr) << "the fall filled the cell it left";
  ASSERT_TRUE(PlayRedColumn());
  EXPECT_EQ(PlayStats::Get().breaks, 2);
  EXPECT_EQ(CountOnGround("Breaker"), 1);
  EXPECT_NE(breaker->GetComponent<ComCellAssociation>()->coord, from) << "the breaker moved again";
  EXPECT_NE(At(from.x, from.y), nullptr) << "the second fall filled the cell it left";
}

TEST_F(MechanismLevel, ATransformerTurnsItsNeighboursWhileConnectedAndBackWhenTakenOut) {
  ASSERT_TRUE(ready_);
  ASSERT_TRUE(Start("transform"));
  ASSERT_EQ(Id(3, 3), "TransformRed");
  // "Around" reaches two steps; the red piece at (2, 3) is left as it is.
  const std::vector<V> around = {V(3, 1), V(2, 2), V(3, 2), V(4, 2), V(1, 3),
                                 V(4, 3), V(2, 4), V(3, 4), V(4, 4), V(3, 5)};
  std::vector<Entity*> before;
  for (V c : around) before.push_back(At(c.x, c.y));
  Entity* red = At(2, 3);
  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->injectTouchBegan(4, World(red));
  input->injectTouchMoved(4, World(At(3, 3)));
  for (V c : around) EXPECT_EQ(Id(c.x, c.y), "EliminationRed") << c.x << "," << c.y;
  EXPECT_EQ(At(2, 3), red) << "a piece of the transformer's colour stays";
  EXPECT_EQ(PlayStats::Get().transforms, 10);
  input->injectTouchMoved(4, World(red));
  for (size_t i = 0; i < around.size(); ++i) EXPECT_EQ(At(around[i].x, around[i].y), before[i]) << i;
  input->injectTouchEnded(4, World(red));
  engine::Director::getInstance()->mainLoop(1.f / 30.f);
  for (size_t i = 0; i < around.size(); ++i) EXPECT_EQ(At(around[i].x, around[i].y), before[i]) << i;
}
}  // namespace
