// Sample level "1", built as the level scene builds it, played by synthetic
// touches: a legal connection is dragged and lifted, its pieces are taken
// off the board, the roles attack and the enemy loses exactly the hit
// points the prediction showed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/ConfiguratorElimination.h"
#include "board/ConfiguratorLevelData.h"
#include "board/ConfiguratorStage.h"
#include "board/GameState.h"
#include "board/LevelCheck.h"
#include "board/LyrEliminationBase.h"
#include "board/EnemyInfoHelper.h"
#include "board/LyrStage.h"
#include "entity/MapData.h"
#include "board/Viewport.h"
#include "combat/AttackIndication.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableCheck.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComLife.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/LevelSceneNodes.h"
#include "entity/RoleCache.h"
#include "gameplay/ConnectionRule.h"
#include "gameplay/CtrlEliminatingUserConnection.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/GameplaySlots.h"
#include "player/UserData.h"

namespace {
using V = engine::Vec2;

// The round's part of the chain: elimination, then the roles' attack.
struct MiniRound : RoundLink {
  CtrlEliminatingUserConnection* eliminator = nullptr;
  CtrlPlayerRoleAttack* attack = nullptr;
  int eliminations = 0;
  // Called through the round in GameplaySlots when a connection is lifted. It counts the call and
  // hands the pieces on; the attack is started later by the collected callback.
  void Eliminate(const std::vector<Entity*>& pieces) override {
    ++eliminations;
    eliminator->Eliminate(pieces);
  }
};

// Builds the level's layers by hand and joins the steps with callbacks: the touch layer calls the
// round, the round the eliminator, and the eliminator's collected callback starts the roles'
// attack. The tables and caches are set up once for the suite, while scene, board and round are
// new for each test.
class ConnectLevel1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Director::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(std::string(QM_CONTENT_DIR) + "/");
    files->addSearchPath("studio");
    TableCheck::Run();
    Singleton<UserData>::GetInstance()->SetSelectedRoleNames(
        {"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleFox", "PlayerRoleBat"});
    LevelCheck::Prepare();
  }
  static void TearDownTestSuite() {
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
  }
  void SetUp() override {
    // Seeded before the board is built, so the pieces drawn from GameRandom are the same in each
    // run.
    GameRandom::Seed(5);
    GameplaySlots::Get().Reset();
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
    viewport = Viewport::create();
    stage = LyrStage::create();
    board = engine::create<LyrEliminationBase>();
    scene->addChild(stage, -1);
    scene->addChild(board, 0);
    scene->addChild(viewport, 0);
    ASSERT_TRUE(ConfiguratorLevelData::ConfigLevel("1"));
    // Taken after ConfigLevel, which puts level "1" into GameState; both builders work from this
    // level.
    const CiLevel* level = &GameState::GetInstance()->GetLevel();
    ConfiguratorStage stageBuilder;
    stageBuilder.SetLayerRole(stage);
    ASSERT_TRUE(stageBuilder.Configure(level));
    ConfiguratorElimination boardBuilder;
    boardBuilder.SetLayerGame(board);
    ASSERT_TRUE(boardBuilder.Configure(level));

    round.eliminator = CtrlEliminatingUserConnection::create();
    round.eliminator->SetSerialEliminationInterval(Singleton<CfgGeneral>::GetInstance()->SerialEliminationInterval);
    round.attack = CtrlPlayerRoleAttack::create();
    scene->addChild(round.eliminator);
    scene->addChild(round.attack);
    round.eliminator->finishedCallback = [this](void*, void*) { ++finished; };
    // The link between the two halves of the chain: without the Start here the roles would not
    // attack and the wait in the test would run out.
    round.eliminator->collectedCallback = [this](void*, void*) {
      ++collected;
      round.attack->Start();
    };
    round.attack->OnFinished = [this](void*, void*) { ++attacked; };
    // The slot holds a pointer to a member of the fixture, so TearDown has to empty it before the
    // fixture goes away.
    GameplaySlots::Get().round = &round;
    touch = GameTouchUserConnection::create();
    scene->addChild(touch, 1);
  }
  void TearDown() override {
    GameplaySlots::Get().Reset();
    // The board lets go of its pieces while its layer is still in the scene; the map data and the
    // game state are reset only after the nodes are gone.
    board->ReleaseBoard();
    scene->removeAllChildrenWithCleanup(true);
    LevelSceneNodes::Clear();
    MapData::GetInstance()->Reset(0, 0);
    GameState::GetInstance()->Reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    GameRandom::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  }

  // The longest connection the rule allows from any piece, up to `cap`.
  std::vector<V> FindConnection(size_t cap) {
    MapData* map = MapData::GetInstance();
    std::vector<V> best, path;
    // Depth-first search: each call tries the neighbours of the last cell, goes deeper with those
    // the rule accepts and takes them off again on the way back. It is a std::function because a
    // lambda cannot call itself by name.
    std::function<void()> grow = [&] {
      // Copied only when strictly longer, so the first of several equally long paths is kept.
      if (path.size() > best.size()) best = path;
      if (best.size() >= cap) return;
      const V last = path.back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          V next(last.x + float(dx), last.y + float(dy));
          // The loops also visit dx = dy = 0, the last cell itself. Only the rule's answer keeps
          // that cell, and others already on the path, from being added again.
          if (ConnectionRule::Classify(path, next) != ConnectionRule::Step::Connect) continue;
          path.push_back(next);
          grow();
          path.pop_back();
          // Once the cap is reached, every level of the recursion returns here instead of trying
          // further neighbours.
          if (best.size() >= cap) return;
        }
      }
    };
    for (MapCell* cell : map->placeables) {
      // Not every piece may begin a connection; the same rule class that judges the steps decides
      // this as well.
      if (!ConnectionRule::CanStart(cell->occupant)) continue;
      path = {V(cell->x, cell->y)};
      grow();
      if (best.size() >= cap) break;
    }
    return best;
  }
  // The centre of the piece's bounding circle in world space, or the piece's own origin if it has
  // no circle. The cell must be occupied.
  V TouchPoint(const V& cell) {
    Entity* e = ConnectionRule::OccupantAt(cell);
    auto* circle = e->FindComponent<ComBoundingCircle>();
    return e->convertToWorldSpace(circle != nullptr ? circle->GetCenterPosition() : V());
  }

  engine::Scene* scene = nullptr;
  Viewport* viewport = nullptr;
  LyrStage* stage = nullptr;
  LyrEliminationBase* board = nullptr;
  GameTouchUserConnection* touch = nullptr;
  MiniRound round;
  int finished = 0, collected = 0, attacked = 0;
};
}  // namespace

TEST_F(ConnectLevel1, ADraggedConnectionIsEliminatedAndDealsExactlyThePredictedDamage) {
  const int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
  ASSERT_GT(limit, 0);
  // Looks for two pieces more than the minimum but accepts the minimum. With a limit of 3 the
  // search stops at 5 cells, and 3 or 4 would still pass.
  std::vector<V> cells = FindConnection(static_cast<size_t>(limit) + 2);
  ASSERT_GE(cells.size(), static_cast<size_t>(limit)) << "level 1 offers a legal connection";

  std::vector<Entity*> pieces;
  // Noted before the lift. These are plain pointers that do not keep the pieces alive, so later
  // they are only compared, not followed.
  for (const V& c : cells) pieces.push_back(ConnectionRule::OccupantAt(c));
  Entity* enemy = EnemyInfoHelper::GetEnemyToAttck();
  ASSERT_NE(enemy, nullptr);
  auto* enemyLife = enemy->FindComponent<ComLife>();
  const int hpBefore = enemyLife->GetHp();

  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->injectTouchBegan(7, TouchPoint(cells.front()));
  for (size_t i = 1; i < cells.size(); ++i) input->injectTouchMoved(7, TouchPoint(cells[i]));
  // Shows that the touch layer took each step of the drag in order. A step it refused would make
  // the prediction belong to a shorter connection.
  ASSERT_EQ(touch->GetConnectedCoords(), cells);
  const AttackIndicationRet predicted = touch->GetAttackIndication().GetRet();
  EXPECT_EQ(predicted.target, enemy);
  EXPECT_GT(predicted.totalAttack, 0);
  EXPECT_FALSE(predicted.roleResults.empty()) << "a role of the connection's colour collects it and attacks";
  // If the enemy died, the loss of hit points could no longer be compared with the full
  // prediction.
  ASSERT_LT(predicted.totalAttack, hpBefore) << "the test wants the damage to stay on one enemy";
  input->injectTouchEnded(7, TouchPoint(cells.back()));
  // Checked before any frame runs: the lift itself must call the round, and only once.
  EXPECT_EQ(round.eliminations, 1);

  // Ends at the first finished attack, or after 3600 frames, one minute of game time.
  for (int i = 0; i < 60 * 60 && attacked == 0; ++i) Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(attacked, 1) << "the roles' attack finished";
  // Two more seconds, in which a second attack or a late hit would show in the checks below.
  Frames(120);
  EXPECT_EQ(attacked, 1);

  for (const V& c : cells) {
    Entity* now = ConnectionRule::OccupantAt(c);
    // The cell may hold a new piece by now or be empty; both pass, as long as none of the old
    // pieces is there.
    for (Entity* p : pieces) EXPECT_NE(now, p) << "a connected piece still stands in " << c.x << "," << c.y;
  }
  EXPECT_EQ(enemyLife->GetHp(), hpBefore - predicted.totalAttack);
}
