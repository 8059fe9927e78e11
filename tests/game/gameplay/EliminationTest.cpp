/*
 * Drives a timed elimination of connected pieces and checks when it reports, what it counts and
 * how much damage lands. Eliminate takes the pieces and a predicted attack, then handles one piece
 * per interval while the test advances frames. The finished callback marks the end of those turns,
 * and the collected callback may come later, when flying pieces have arrived. CountingRound
 * records collected entities through the global gameplay slots. The last tests call the neighbour
 * impact and the text keys directly, without the timed sequence.
 */
#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BorderHelper.h"
#include "board/LyrStage.h"
#include "combat/AttackIndication.h"
#include "entity/ComAttackResistance.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComBoundingRect.h"
#include "gameplay/CtrlEliminatingUserConnection.h"
#include "gameplay/EliminatingImpact.h"
#include "gameplay/PointKey.h"

namespace {
using V = engine::Vec2;

// What the tracker would count, through the collector slot.
struct CountingRound : RoundLink {
  // Absence is checked with count(), because operator[] would insert a zero entry for the entity
  // asked about.
  std::map<Entity*, int> collected;
  // The global slots keep a raw pointer to this object, directly and inside the lambda, so it must
  // outlive any collection that goes through them.
  void Plug() {
    GameplaySlots::Get().round = this;
    GameplaySlots::Get().collect = [this](Entity* e) { ++collected[e]; };
  }
};

class Elimination : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    round.Plug();
    eliminator = CtrlEliminatingUserConnection::create();
    scene_->addChild(eliminator);
    // Half a second is 30 of the 1/60 s frames that Run advances, which is where the factor 30 in
    // the timing checks comes from.
    eliminator->SetSerialEliminationInterval(0.5f);
    // Run raises the clock after the frame, so a callback fired during the 30th frame records 29.
    // The timing check allows one frame of difference for this reason.
    eliminator->finishedCallback = [this](void*, void*) {
      ++finished;
      finishedAt = clock;
    };
    eliminator->collectedCallback = [this](void*, void*) {
      ++collected;
      collectedAt = clock;
    };
    stage = LyrStage::create();
    scene_->addChild(stage);
    Singleton<CfgGeneral>::GetInstance()->EliminationCollectingFlySpeed = 2000.f;
  }
  void TearDown() override {
    stage->ReleaseRecords();
    stage->removeAllChildren();
    // The config singleton outlives the fixture, so the speed set in SetUp or by a test must not
    // carry over into the next test.
    Singleton<CfgGeneral>::GetInstance()->EliminationCollectingFlySpeed = 0.f;
    BoardTest::TearDown();
  }
  // Frames of 1/60 s, keeping the clock in whole frames.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ++clock;
    }
  }
  // Cells are 80 units apart and y is flipped, since rows count downward while positions count
  // upward: cell (2, 1) lands at (160, 520).
  Entity* Put(const std::string& id, V cell) {
    Entity* e = Place(id, cell.x, cell.y);
    e->setPosition(V(cell.x * 80.f, 600.f - cell.y * 80.f));
    return e;
  }
  // The held piece is placed first and the locker second in the same cell, so the locker ends up
  // as the cell's occupant and the piece is reachable through ComLockable.
  Entity* Locker(V cell, int hp) {
    Entity* held = Put("EliminationRed", cell);
    Entity* locker = Put("Locker", cell);
    locker->GetComponent<ComLife>()->SetHpMax(hp);
    locker->GetComponent<ComLife>()->SetHp(hp);
    locker->GetComponent<ComLockable>()->ContainEntity(held);
    return locker;
  }
  // Builds a target by hand with life, resisted colours and a bounding rectangle, then registers
  // it in wave 0. It stands at (500, 1100), while row 0 of the board is at height 600, so pieces
  // have a real distance to fly.
  Entity* Enemy(int hp, std::vector<std::string> resists = {}) {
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
    e->AddComponent(rect);
    e->setPosition(V(500.f, 1100.f));
    stage->addChild(e);
    stage->AddToWave(0, e);
    return e;
  }
  void Colour(Entity* e, const std::string& color) { e->GetComponent<ComAdditionalData>()->texts["Color"] = color; }

  CountingRound round;
  CtrlEliminatingUserConnection* eliminator = nullptr;
  LyrStage* stage = nullptr;
  int finished = 0, collected = 0;
  int clock = 0, finishedAt = -1, collectedAt = -1;
};
}  // namespace

TEST_F(Elimination, FinishesAfterOneIntervalPerPieceWhateverThePieces) {
  struct Case {
    const char* what;
    int plain, lockers;
  };
  const Case cases[] = {{"one piece", 1, 0}, {"four pieces", 4, 0}, {"pieces and lockers", 2, 2}, {"only lockers", 0, 3}};
  for (const Case& c : cases) {
    // The eliminator is reused for all cases, so the board, the counters and the clock start
    // afresh each time. The clock must be back at zero for finishedAt to be comparable with n *
    // 30.
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
    root_->removeAllChildren();
    finished = collected = clock = 0;
    finishedAt = collectedAt = -1;
    std::vector<Entity*> pieces;
    for (int i = 0; i < c.plain; ++i) pieces.push_back(Put("EliminationRed", V(float(i), 0)));
    // Lockers stand in row 2, not beside the plain pieces in row 0, and have three hit points, so
    // one hit cannot break them.
    for (int i = 0; i < c.lockers; ++i) pieces.push_back(Locker(V(float(i), 2), 3));
    int n = c.plain + c.lockers;
    eliminator->Eliminate(pieces, AttackIndicationRet());
    EXPECT_EQ(eliminator->GetNumOfEntitiesEliminated(), n) << c.what;
    // With two pieces and two lockers this is 180 frames: the turns end near frame 120, and the
    // last 60 leave time for pieces still in flight.
    Run(n * 30 + 60);
    EXPECT_EQ(finished, 1) << c.what;
    // n intervals of half a second: the n-th step of 30 frames (within one frame).
    EXPECT_NEAR(finishedAt, n * 30, 1) << c.what;
    EXPECT_EQ(collected, 1) << c.what;
    if (c.plain == 0) {
      EXPECT_EQ(collectedAt, finishedAt) << c.what << ": lockers report right after finishing";
    }
    EXPECT_EQ(eliminator->GetLockerCount(), c.lockers) << c.what;
    // Lockers were appended after the plain pieces, so they start at index c.plain. None has
    // broken, so each still holds its piece and is emptied before the board is reset.
    for (size_t i = size_t(c.plain); i < pieces.size(); ++i) pieces[i]->GetComponent<ComLockable>()->Clear();
  }
}

TEST_F(Elimination, LockersLoseAHitPointAndFreeThePieceOnlyWhenBroken) {
  Entity* strong = Locker(V(0, 0), 2);
  Entity* weak = Locker(V(2, 0), 1);
  // Fetched while the locker still holds the piece, because the checks after the break need this
  // pointer.
  Entity* heldWeak = weak->GetComponent<ComLockable>()->GetContainedEntity();
  eliminator->Eliminate({strong, weak}, AttackIndicationRet());
  Run(90);
  EXPECT_EQ(strong->GetComponent<ComLife>()->GetHp(), 1);
  EXPECT_EQ(MapData::GetInstance()->GetCell(0, 0)->occupant, strong);
  EXPECT_EQ(MapData::GetInstance()->GetCell(2, 0)->occupant, heldWeak) << "the freed piece stands in the cell";
  EXPECT_EQ(heldWeak->getParent(), root_);
  EXPECT_EQ(round.collected.count(heldWeak), 0u) << "the freed piece is not eliminated";
  EXPECT_EQ(round.collected.count(weak), 1u) << "the broken locker counts (toward a \"Locker\" target)";
  EXPECT_EQ(round.collected.count(strong), 0u) << "a locker that holds does not";
  strong->GetComponent<ComLockable>()->Clear();
}

TEST_F(Elimination, APieceKilledBeforeItsTurnIsSkipped) {
  Entity* first = Put("EliminationRed", V(0, 0));
  Entity* fragile = Put("EliminationRed", V(1, 0));
  // These settings let the impact from eliminating its neighbour at (0, 0) kill this piece in the
  // first turn, before its own turn comes.
  fragile->GetComponent<ComLife>()->hurtByImpact = true;
  fragile->GetComponent<ComImpact>()->SetCanDie(true);
  Entity* third = Put("EliminationRed", V(2, 0));
  eliminator->Eliminate({first, fragile, third}, AttackIndicationRet());
  Run(120);
  EXPECT_EQ(round.collected[fragile], 1) << "counted once, by the impact that killed it";
  EXPECT_EQ(round.collected[first], 1);
  EXPECT_EQ(round.collected[third], 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(collected, 1);
}

TEST_F(Elimination, DamageDealtEqualsThePredictionWhateverTheArrivalTiming) {
  // Flight speeds: every piece lands before the next leaves / all land late.
  for (float speed : {50000.f, 300.f}) {
    // From cell (0, 0) to the enemy's position is about 707 units. At speed 50000 that takes about
    // 0.014 s, less than a frame; at 300 it takes about 2.4 s, several intervals of 0.5 s.
    for (bool resistedAmongThem : {false, true}) {
      MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
      root_->removeAllChildren();
      stage->ReleaseRecords();
      stage->removeAllChildren();
      finished = collected = 0;
      Singleton<CfgGeneral>::GetInstance()->EliminationCollectingFlySpeed = speed;
      Entity* enemy = Enemy(1000, {"Blue"});
      std::vector<Entity*> pieces;
      for (int i = 0; i < 3; ++i) {
        pieces.push_back(Put("EliminationGreen", V(float(i), 0)));
        Colour(pieces.back(), "Green");
      }
      // The extra point makes the total indivisible by three. Rounding each share down would give
      // 3 * 55 = 165, so the exact check on 166 catches a lost remainder.
      pieces[1]->GetComponent<ComEliminationProperty>()->additionalAttack = 1;  // 166: shares of 55, 55, 56
      if (resistedAmongThem) {
        pieces.push_back(Put("EliminationBlue", V(3, 0)));
        Colour(pieces.back(), "Blue");
      }
      AttackIndicationRet ret = AttackIndication::Compute(pieces, {}, {}, enemy, 6);
      ASSERT_EQ(ret.unassignedAttack, 166);
      eliminator->Eliminate(pieces, ret);
      // Ten seconds cover four turns, two seconds in all, plus the slowest flight.
      Run(600);
      EXPECT_EQ(enemy->GetComponent<ComLife>()->GetHp(), 1000 - 166)
          << "speed " << speed << (resistedAmongThem ? ", with a resisted piece" : "");
      EXPECT_EQ(collected, 1);
      EXPECT_EQ(finished, 1);
    }
  }
}

TEST_F(Elimination, ANarrowEnemyIsStillAimedAt) {
  Entity* enemy = Enemy(100);
  // A rectangle of one unit leaves almost no width to spread the aim over, yet the full 55 points
  // must arrive.
  enemy->GetComponent<ComBoundingRect>()->size = engine::Size(1.f, 1.f);
  Entity* p = Put("EliminationGreen", V(0, 0));
  AttackIndicationRet ret = AttackIndication::Compute({p}, {}, {}, enemy, 6);
  eliminator->Eliminate({p}, ret);
  Run(200);
  EXPECT_EQ(enemy->GetComponent<ComLife>()->GetHp(), 45);
  EXPECT_EQ(collected, 1);
}

TEST_F(Elimination, NeighboursAreImpactedOncePerConnectionAndBordersOncePerPiece) {
  // Three connected reds around (1, 1); a border on the right edge of (2, 0).
  Entity* centre = Put("Crate", V(1, 1));
  auto* life = centre->GetComponent<ComLife>().get();
  life->hurtByImpact = true;
  life->SetHpMax(10);
  life->SetHp(10);
  Entity* right = Put("Crate", V(3, 0));
  right->GetComponent<ComLife>()->hurtByImpact = true;
  right->GetComponent<ComLife>()->SetHpMax(10);
  right->GetComponent<ComLife>()->SetHp(10);
  Entity* border = MakeBoardPiece("Fence");
  root_->addChild(border);
  border->GetComponent<ComLife>()->hurtByImpact = true;
  border->GetComponent<ComLife>()->SetHpMax(10);
  border->GetComponent<ComLife>()->SetHp(10);
  // GetBorderCell returns a reference, so this assignment puts the fence into the border slot
  // itself. The slot is cleared at the end of the test so that it does not keep a pointer to this
  // piece.
  BorderHelper::GetBorderCell({2, 0}, Direction::Right) = border;

  EliminatingImpact impact;
  impact.StartTurn();
  // Each red is placed just before its own impact, so the earlier impacts find the later cells
  // still empty. Of the four, only (2, 0) lies beside the fence, which therefore drops from 10 to
  // 9.
  for (V c : {V(1, 0), V(0, 1), V(2, 1), V(2, 0)}) impact.OnEntityEilimated(Put("EliminationRed", c));
  EXPECT_EQ(life->GetHp(), 9) << "touched by four pieces, hurt once";
  EXPECT_EQ(right->GetComponent<ComLife>()->GetHp(), 10) << "the border shields it";
  EXPECT_EQ(border->GetComponent<ComLife>()->GetHp(), 9);
  EXPECT_EQ(impact.GetImpactedKeys().count(PointKey::GetKeyString({1, 1})), 1u);
  // A new turn begins, yet the crate at (1, 1) must stay at 9, while the fence is hit again and
  // drops to 8.
  impact.StartTurn();
  impact.OnEntityEilimated(MapData::GetInstance()->GetCell(2, 0)->occupant);
  EXPECT_EQ(life->GetHp(), 9) << "(1, 1) is not beside (2, 0)";
  EXPECT_EQ(border->GetComponent<ComLife>()->GetHp(), 8) << "every piece beside a border hits it";
  BorderHelper::GetBorderCell({2, 0}, Direction::Right) = nullptr;
}

TEST(PointKeyText, SixDecimalsJoinedByAComma) {
  // Impacted cells are looked up by this text, so whole numbers must keep their six decimals and
  // no space may follow the comma.
  EXPECT_EQ(PointKey::GetKeyString({0, 12}), "0.000000,12.000000");
  EXPECT_EQ(PointKey::GetKeyString({3, 14}), "3.000000,14.000000");
}
