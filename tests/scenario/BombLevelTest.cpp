// A bomb on a small fixture board in the real level scene, played by
// synthetic touches: dragging two red pieces into the cross bomb carries the
// bomb to the connection's end, the indicators show its reach, and after the
// lift the explosion goes off level by level over exactly those cells while
// the enemy loses the hit points the prediction showed.
#include <gtest/gtest.h>

#include "SampleGameSuite.h"
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/ConfiguratorLevelData.h"
#include "board/EnemyInfoHelper.h"
#include "board/ExplosionScope.h"
#include "board/GameState.h"
#include "entity/MapData.h"
#include "common/InstanceGlobalAccess.h"
#include "data/TableLevel.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameTouchUserConnection.h"
#include "engine/FileUtils.h"
#include "gameplay/RoundSimulator.h"
#include "common/PlayStats.h"
#include "combat/AttackIndication.h"

namespace {
using V = engine::Vec2;

class BombLevel : public SampleGameSuite {
 protected:
  static void SetUpTestSuite() { PrepareSuite("bomb"); }
  static void TearDownTestSuite() { FinishSuite(); }
  // Runs n frames of 1/60 second through the director, so 60 frames are one second of game time.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  }
  // The cell must lie on the board, since it is dereferenced unchecked; the occupant may be null.
  static Entity* At(V cell) { return MapData::GetInstance()->GetCell(cell.x, cell.y)->occupant; }
  // Where a touch must land to hit the piece in this cell: its position, given in its parent's
  // space, turned into world space. The cell must be occupied.
  static V World(V cell) {
    Entity* e = At(cell);
    return e->getParent()->convertToWorldSpace(e->getPosition());
  }
  // The cells whose indicator exists and is visible. A hidden indicator counts as absent, so the
  // set is empty once the preview is switched off.
  static std::set<std::pair<int, int>> Shown() {
    std::set<std::pair<int, int>> out;
    MapData* map = MapData::GetInstance();
    for (int y = 0; y < map->GetHeight(); ++y)
      for (int x = 0; x < map->GetWidth(); ++x) {
        Entity* i = map->GetCell(x, y)->indicator;
        if (i != nullptr && i->isVisible()) out.insert({x, y});
      }
    return out;
  }
  // Turns the float coordinates into whole pairs in a set, so a comparison with Shown does not
  // depend on the order of the cells.
  static std::set<std::pair<int, int>> Cells(const std::vector<V>& cells) {
    std::set<std::pair<int, int>> out;
    for (const V& c : cells) out.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    return out;
  }

};

TEST_F(BombLevel, ADraggedBombShowsItsReachExplodesLevelByLevelAndDealsThePredictedDamage) {
  ASSERT_TRUE(ready_);
  engine::LogCapture quiet;
  (*TableLevel::GetInstance())["1"].MapFileName = QM_FIXTURES_DIR "/level/bombs.tmx";
  // The counters are shared, so they start from zero here; the totals at the end then belong to
  // this one move.
  PlayStats::Get().Reset();
  ASSERT_TRUE(ConfiguratorLevelData::StartLevel("1"));
  CtrlGameplay* round = nullptr;
  // Waits at most 1800 frames, 30 seconds of game time. The round is looked up anew each frame
  // because it may not exist until the level scene is up.
  for (int i = 0; i < 60 * 30; ++i) {
    Frames(1);
    round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    if (round != nullptr && round->GetState() == CtrlGameplay::State::WaitingForInput) break;
  }
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);
  Entity* bomb = At({2, 14});
  ASSERT_TRUE(ExplosionScope::IsBomb(bomb));

  engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
  // The same touch id, 3, runs through the whole drag. It goes along row 14 over columns 0 and 1
  // and ends in column 2, where the bomb stands.
  input->injectTouchBegan(3, World({0, 14}));
  input->injectTouchMoved(3, World({1, 14}));
  input->injectTouchMoved(3, World({2, 14}));
  Frames(1);
  // The cross stood at the end already; its reach is its row and column.
  EXPECT_EQ(At({2, 14}), bomb);
  const std::vector<V> scope = round->GetScopeCalculater().GetScope();
  ASSERT_EQ(scope.size(), 9u);
  EXPECT_EQ(Shown(), Cells(scope)) << "the preview shows what will explode";
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  ASSERT_NE(touch, nullptr);
  // The prediction and the enemy's hit points are read while the finger is still down, because the
  // lift sets off the elimination that changes them.
  const int predicted = touch->GetAttackIndication().GetRet().totalAttack;
  Entity* enemy = EnemyInfoHelper::GetEnemyToAttck();
  ASSERT_NE(enemy, nullptr);
  const int hpBefore = enemy->FindComponent<ComLife>()->GetHp();
  EXPECT_GT(predicted, 0);

  // The pieces the explosion will hit, by cell, outside the connection.
  std::vector<engine::RefPtr<Entity>> victims;
  // The references in victims keep the pieces alive after the board drops them, so their hit
  // points can still be read during the explosion.
  for (const V& c : scope) {
    // Skips the three cells of the connection, the bomb's among them: row 14, columns 0 to 2.
    if (c.y == 14.f && c.x <= 2.f) continue;
    victims.emplace_back(At(c));
  }
  input->injectTouchEnded(3, World({2, 14}));
  // No frame has run since the lift, so the touch handler itself must have hidden the indicators.
  EXPECT_TRUE(Shown().empty());
  CtrlEliminationExploding* exploding = round->GetExploding();
  bool sawExploding = false;
  // Stays -1 if no explosion is ever seen, which fails the check below just as zero living pieces
  // would.
  int aliveWhileExploding = -1;
  // The lift must already have moved the round out of WaitingForInput, or the loop ends before its
  // first frame and no explosion is seen.
  for (int i = 0; i < 60 * 30 && round->GetState() != CtrlGameplay::State::WaitingForInput; ++i) {
    Frames(1);
    // Takes the count once, in the first frame that reports an explosion. If all cells went off
    // together, no victim would have hit points left by then.
    if (exploding->IsExploding() && !sawExploding) {
      sawExploding = true;
      aliveWhileExploding = 0;
      for (auto& v : victims) aliveWhileExploding += v->FindComponent<ComLife>()->GetHp() > 0 ? 1 : 0;
    }
  }
  EXPECT_TRUE(sawExploding);
  EXPECT_GT(aliveWhileExploding, 0) << "the outer cells go off after the bomb's own";
  EXPECT_EQ(PlayStats::Get().explosions, 1);
  // The same nine cells as the scope read before the lift, so the reach did not change in between.
  EXPECT_EQ(PlayStats::Get().cellsExploded, 9);
  const int hpAfter = enemy->FindComponent<ComLife>()->GetHp();
  EXPECT_EQ(hpBefore - hpAfter, predicted) << "the damage the prediction showed";
}

}  // namespace
