// The board mechanisms' rules on hand-made boards: the round countdown,
// the eruptor's pause, the jump, expansion, eruption, breakers and the
// transformer's swap and restore.
#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BorderHelper.h"
#include "board/TileForm.h"
#include "engine/TextureCache.h"
#include "common/PlayStats.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComCarry.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/EntityCache.h"
#include "entity/GameEntityFind.h"
#include "gameplay/CtrlBreaker.h"
#include "gameplay/CtrlErupt.h"
#include "gameplay/CtrlExpand.h"
#include "gameplay/CtrlTransform.h"
#include "gameplay/JumpAction.h"
#include "gameplay/MechanismRules.h"
#include "board/GameState.h"

namespace {
using V = engine::Vec2;

// Each test plays one mechanism against the real board singletons. What a mechanism leaves in
// PlayStats, GameState, MapData or the entity cache would leak into the next test, so SetUp and
// TearDown both reset the shared state around the base class's own work.
class Mechanism : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    PlayStats::Get().Reset();
    GameState::GetInstance()->Reset();
    // Pieces that the cache makes on its own, such as a transformer's replacements, go through
    // this factory. They get their extra components here because they never pass through Put.
    EntityCache::GetInstance()->SetFactory([](const std::string& id) {
      Entity* e = MakeBoardPiece(id);
      e->AddComponent(std::make_shared<ComForms>());
      e->AddComponent(std::make_shared<ComCarry>());
      e->AddComponent(std::make_shared<ComFall>());
      return e;
    });
  }
  void TearDown() override {
    // The pieces leave the scene before the cache is emptied. The factory is taken back as well,
    // since the cache is a singleton and would otherwise keep this test's lambda for the tests
    // that follow.
    root_->removeAllChildren();
    EntityCache::GetInstance()->Clear();
    EntityCache::GetInstance()->SetFactory(nullptr);
    GameState::GetInstance()->Reset();
    BoardTest::TearDown();
  }
  // Fills every empty cell of the 9x9 board with a coloured piece.
  void FillRest(const std::string& id = "EliminationGreen") {
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (MapData::GetInstance()->GetCell(x, y)->occupant == nullptr) Place(id, float(x), float(y));
  }
  // Unlike a bare Place, this gives the piece a position, a form list and a fall component, which
  // the jumping and transforming mechanisms work on. FillRest uses plain Place, so its pieces have
  // none of these set here.
  Entity* Put(const std::string& id, float x, float y) {
    Entity* e = Place(id, x, y);
    // Cells are 80 points wide and row 0 is at the top, so y falls as the row grows: cell (0, 0)
    // is centred at (40, 760) and cell (4, 4) at (360, 440).
    e->setPosition(V(40.f + 80.f * x, 760.f - 80.f * y));
    e->AddComponent(std::make_shared<ComForms>());
    e->AddComponent(std::make_shared<ComFall>());
    return e;
  }
  // An empty cell gives "-", so a test can compare it like any id without a null check.
  static std::string Id(float x, float y) {
    Entity* e = MapData::GetInstance()->GetCell(x, y)->occupant;
    return e != nullptr ? e->GetConfigId() : "-";
  }
  static int Count(const std::string& id) {
    std::vector<Entity*> found;
    GameEntityFind::FindEntitiesOnGround(id, found);
    return static_cast<int>(found.size());
  }
  // The cell shapes stay loaded for the whole suite: loading keeps objects.
  static void SetUpTestSuite() {
    // The result is kept rather than asserted here, so that only the test that needs the shapes
    // stops when loading fails.
    formsLoaded = TileForm::GetInstance()->Load(std::string(QM_CONTENT_DIR) + "/tile_forms/forms.tmx");
    engine::AutoreleasePool::getInstance()->clear();
  }
  static void TearDownTestSuite() {
    TileForm::GetInstance()->Clear();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AutoreleasePool::getInstance()->clear();
  }
  static inline bool formsLoaded = false;
  // The pointer is borrowed from the component that the entity holds, so it must not outlive that
  // component. Callers use it without a check and therefore need a piece that has additional data.
  static ComAdditionalData* Data(Entity* e) { return e->GetComponent<ComAdditionalData>().get(); }
};
}  // namespace

// The first action depends on the current value and the later ones on the maximum: with 2 and 3,
// check 2 acts and then every third one, 5 and 8. A current value of 0 acts at the first check,
// just as 1 does. Without a maximum there is one action and no restart; without a current value
// there is none, even if a maximum is present.
TEST(MechanismCountdown, ActsAtTheKthCheckThenEveryMaxChecksAndNeverWithoutItsKeys) {
  struct Case {
    const char* name;
    bool hasCurrent, hasMax;
    int current, max;
    std::vector<int> acts;  // checks 1..9 that act
  } cases[] = {
      {"2 then every 3", true, true, 2, 3, {2, 5, 8}},
      {"0 then every 3", true, true, 0, 3, {1, 4, 7}},
      {"1 then every round", true, true, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"no keys", false, false, 0, 0, {}},
      {"no current", false, true, 0, 2, {}},
      {"no max: once", true, false, 3, 0, {3}},
  };
  for (const Case& c : cases) {
    ComAdditionalData data;
    // A key is written only when its flag is set, because a missing key and a stored 0 differ: "no
    // current" never acts, while "0 then every 3" acts at the first check.
    if (c.hasCurrent) data.numbers["ActionRoundCurrent"] = c.current;
    if (c.hasMax) data.numbers["ActionRoundMax"] = c.max;
    std::vector<int> acts;
    for (int check = 1; check <= 9; ++check) {
      if (MechanismRules::CountDown(&data)) acts.push_back(check);
    }
    EXPECT_EQ(acts, c.acts) << c.name;
  }
}

// Nothing but the question itself happens between the four rounds, so EruptorEnabled must count
// its pause down as it is asked. From 3 it answers no twice and then yes. Asking it more than once
// in a round would shorten the pause.
TEST_F(Mechanism, AnImpactedEruptorSkipsTwoRoundsAndItsCountdownWaits) {
  Entity* eruptor = Put("EruptorVolcano", 4, 4);
  Data(eruptor)->numbers["EruptorEnabledCount"] = 3;  // what the impact sets from "EruptorEnabledCountMax" 3
  Data(eruptor)->numbers["ActionRoundCurrent"] = 5;
  std::vector<bool> enabled;
  for (int round = 0; round < 4; ++round) enabled.push_back(MechanismRules::EruptorEnabled(eruptor));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(Data(eruptor)->GetNumber("ActionRoundCurrent"), 5) << "the enabled test does not count down";
}

// Both figures belong to the distance of 350: half a second is 700 points a second, and the rise
// of 245 is 0.7 of the way. The control points stand straight above the start and the end, at 200
// + 245 = 445.
TEST(MechanismJump, A350PointJumpTakesHalfASecondAndRises245) {
  JumpAction::Plan plan = JumpAction::PlanFor(V(100, 200), V(450, 200));
  EXPECT_FLOAT_EQ(plan.duration, 0.5f);
  EXPECT_FLOAT_EQ(plan.control1.x, 100.f);
  EXPECT_FLOAT_EQ(plan.control1.y, 445.f);
  EXPECT_FLOAT_EQ(plan.control2.x, 450.f);
  EXPECT_FLOAT_EQ(plan.control2.y, 445.f);
  EXPECT_EQ(plan.end, V(450, 200));
}

TEST_F(Mechanism, AJumpLandsOnceAtItsTargetAfterItsDuration) {
  Entity* e = Put("Breaker", 0, 0);
  // Moved from its cell's place to the origin, so that the target at 350 gives the half-second
  // jump whose frames are counted below.
  e->setPosition(V(0, 0));
  int landed = 0;
  JumpAction::Jump(e, V(350, 0), [&] { ++landed; });
  Frames(29);  // 29/60 s
  EXPECT_EQ(landed, 0);
  EXPECT_GT(e->getScale(), 1.f) << "swollen on the way";
  // Frames 30 and 31 carry the time past half a second, from 29/60 to 31/60, leaving a frame of
  // slack for rounding. The callback must have come once, and position and scale must be exact
  // again, not merely close.
  Frames(2);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(e->getPosition(), V(350, 0));
  EXPECT_FLOAT_EQ(e->getScale(), 1.f);
  // A jump cut short still lands, once, on the next frame.
  JumpAction::Jump(e, V(0, 0), [&] { ++landed; });
  e->stopAllActions();
  Frames(2);
  EXPECT_EQ(landed, 2);
}

// Both pieces are due in the same round, yet two become three, not four. The one that did not
// spread has its countdown restarted too; otherwise it would spread in the second round and the
// last count would be 4.
TEST_F(Mechanism, TwoExpansionistsActingInOneRoundSpreadOnlyOnce) {
  for (auto [x, y] : {std::pair{2.f, 2.f}, std::pair{6.f, 6.f}}) {
    Entity* e = Put("Expansionist", x, y);
    Data(e)->numbers["ActionRoundCurrent"] = 1;
    Data(e)->numbers["ActionRoundMax"] = 2;
  }
  // Filled only after the two are placed, so each of them has coloured neighbours on all sides and
  // a missing second spread cannot come from a lack of room.
  FillRest();
  CtrlExpand expand;
  int finished = 0;
  expand.SetCallback([&](void*, void* data) {
    ++finished;
    EXPECT_EQ(data, nullptr);
  });
  expand.Start();
  Frames(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Count("Expansionist"), 3);
  EXPECT_EQ(PlayStats::Get().expansions, 1);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "ExpansionistExpanding"), sounds.end());
  // Both counted down to 2: the next round waits.
  expand.Start();
  Frames(3);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(Count("Expansionist"), 3);
}

// In the corner the piece has just two neighbours, a rock and a red piece, so (1, 0) is the only
// cell that can show a spread. With a maximum of 1 it is due every round, which leaves the border
// or the destruction as the sole reason for standing still.
TEST_F(Mechanism, NoSpreadThroughABorderNorAfterAnExpansionistWasDestroyed) {
  Entity* e = Put("Expansionist", 0, 0);
  Data(e)->numbers["ActionRoundCurrent"] = 1;
  Data(e)->numbers["ActionRoundMax"] = 1;
  Place("Rock", 0, 1);
  Put("EliminationRed", 1, 0);
  Entity* border = Entity::create();
  root_->addChild(border);
  // GetBorderCell returns a reference to the slot, so assigning to it sets the border and
  // assigning null below takes it away again.
  BorderHelper::GetBorderCell(*MapData::GetInstance(), {0, 0}, Direction::Right) = border;
  CtrlExpand expand;
  int finished = 0;
  expand.SetCallback([&](void*, void*) { ++finished; });
  expand.Start();
  Frames(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Id(1, 0), "EliminationRed") << "the border stops it";
  BorderHelper::GetBorderCell(*MapData::GetInstance(), {0, 0}, Direction::Right) = nullptr;
  // The count stays at 1 for the third round as well, and there the spread happens. One
  // destruction therefore holds back one round only, not every round after it.
  GameState::GetInstance()->Collected["Expansionist"] = 1;
  expand.Start();
  Frames(2);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(Id(1, 0), "EliminationRed") << "one was destroyed since the last round";
  expand.Start();
  Frames(2);
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(Id(1, 0), "Expansionist");
}

// Three are asked for but only two coloured pieces exist, so two are thrown and the callback must
// not wait for a third landing. It comes after the landings, while the cells already change hands
// inside Start.
TEST_F(Mechanism, AnEruptorThrowsNoMoreThanThereArePiecesAndFinishesOnceAllLanded) {
  Entity* eruptor = Put("EruptorVolcano", 4, 4);
  Data(eruptor)->numbers["ActionRoundCurrent"] = 1;
  Data(eruptor)->numbers["ActionRoundMax"] = 3;
  Data(eruptor)->numbers["EruptedEntityQuantity"] = 3;
  Data(eruptor)->texts["EruptedEntityId"] = "Rock";
  // The comma-separated text is split into the thrown entity's form list, in the same order, as
  // the check on the rock at (8, 8) shows.
  Data(eruptor)->texts["EruptedEntityFormNames"] = "Around,Single";
  Put("EliminationRed", 0, 0);
  Put("EliminationBlue", 8, 8);
  CtrlErupt erupt;
  int finished = 0;
  erupt.SetCallback([&](void*, void*) { ++finished; });
  erupt.Start();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Id(0, 0), "Rock") << "the cell passes to the thrown entity at once";
  Frames(120);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Count("Rock"), 2);
  EXPECT_EQ(PlayStats::Get().eruptions, 2);
  Entity* rock = MapData::GetInstance()->GetCell(8, 8)->occupant;
  EXPECT_EQ(rock->GetComponent<ComForms>()->formNames, (std::vector<std::string>{"Around", "Single"}));
  // Countdown restarted at 3: the next two rounds do nothing.
  Put("EliminationRed", 1, 1);
  erupt.Start();
  // No frame has run since Start: when no eruptor is due, the callback comes within the call
  // itself.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(Count("Rock"), 2);
}

// Order sorts the list in place and the pieces are taken from its back, so the nearest one ends up
// last in the vector. Seen from (4, 4), four pieces are one cell away, (6, 6) comes next and (0,
// 0) is the farthest.
TEST_F(Mechanism, EruptionOrderIsNearestFirstTiesInCellOrderAndRandomFollowsTheGameGenerator) {
  MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
  std::vector<Entity*> pieces;
  for (auto [x, y] : {std::pair{3.f, 4.f}, std::pair{5.f, 4.f}, std::pair{4.f, 3.f}, std::pair{4.f, 5.f},
                      std::pair{0.f, 0.f}, std::pair{6.f, 6.f}})
    pieces.push_back(Put("EliminationRed", x, y));
  // Reads from the back to the front, which turns the vector into the order of taking.
  auto cells = [](const std::vector<Entity*>& order) {
    std::vector<V> out;
    for (auto it = order.rbegin(); it != order.rend(); ++it) out.push_back((*it)->GetComponent<ComCellAssociation>()->coord);
    return out;  // in the order they are taken
  };
  std::vector<Entity*> order = pieces;
  CtrlErupt::Order(order, V(4, 4), "InsideOut");
  // The four equally near pieces follow row by row and then by column: (4, 3) first, (3, 4) before
  // (5, 4), and (4, 5) last. "OutsideIn" gives the exact reverse, ties included.
  EXPECT_EQ(cells(order), (std::vector<V>{V(4, 3), V(3, 4), V(5, 4), V(4, 5), V(6, 6), V(0, 0)}));
  order = pieces;
  CtrlErupt::Order(order, V(4, 4), "OutsideIn");
  EXPECT_EQ(cells(order), (std::vector<V>{V(0, 0), V(6, 6), V(4, 5), V(5, 4), V(3, 4), V(4, 3)}));
  order = pieces;
  CtrlErupt::Order(order, V(4, 4), "ScopeRect1");
  // This mode also filters: (6, 6) and (0, 0) lie more than one cell away and are dropped from the
  // list.
  EXPECT_EQ(cells(order), (std::vector<V>{V(4, 3), V(3, 4), V(5, 4), V(4, 5)}));
  // "Random": the equally near four come in the generator's order, the same for the same seed.
  std::vector<std::vector<V>> draws;
  // Seed 3 comes twice to show that a draw can be repeated. Three other seeds follow because a
  // single one could hit the same order of the four by chance.
  for (long seed : {3L, 3L, 4L, 5L, 6L}) {
    GameRandom::Seed(seed);
    order = pieces;
    CtrlErupt::Order(order, V(4, 4), "Random");
    draws.push_back(cells(order));
    // Chance decides only among equally near pieces. The four neighbours take places 0 to 3, so
    // (6, 6) is fifth for every seed.
    EXPECT_EQ(draws.back()[4], V(6, 6));
  }
  EXPECT_EQ(draws[0], draws[1]);
  bool varies = false;
  for (size_t i = 2; i < draws.size(); ++i) varies = varies || draws[i] != draws[0];
  EXPECT_TRUE(varies) << "the seed changes the order of equally near pieces";
}

// The number of jumps is limited by the coloured pieces, not by the breakers. The target cell
// belongs to the breaker from the moment Start returns, although the breaker arrives there only
// later.
TEST_F(Mechanism, ThreeBreakersAndOnePieceOneJumps) {
  Entity* a = Put("Breaker", 0, 0);
  Put("Breaker", 1, 0);
  Put("Breaker", 2, 0);
  Entity* piece = Put("EliminationRed", 5, 5);
  // Copied before Start, because the piece gives up its cell to the breaker there and may not be
  // around to ask afterwards.
  const V at = piece->getPosition();
  CtrlBreaker breaker;
  int finished = 0;
  breaker.SetCallback([&](void*, void*) { ++finished; });
  breaker.Start();
  EXPECT_EQ(Id(5, 5), "Breaker");
  EXPECT_EQ(Id(0, 0), "-") << "the first breaker left its cell for the fall";
  EXPECT_EQ(Id(1, 0), "Breaker");
  EXPECT_EQ(Id(2, 0), "Breaker");
  EXPECT_EQ(finished, 0);
  Frames(90);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(a->getPosition(), at);
  EXPECT_EQ(PlayStats::Get().breaks, 1);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "BreakerMove"), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "BreakerGround"), sounds.end());
  // Nothing coloured left: done at once.
  breaker.Start();
  EXPECT_EQ(finished, 2);
}

// Replacements are tracked as entities, not as cells. That is why Restore finds one that has
// moved, and why it leaves alone whatever has since taken the old cell.
TEST_F(Mechanism, ATransformerSwapsBackOnlyItsOwnReplacementsWhereverTheyStand) {
  ASSERT_TRUE(formsLoaded);
  Entity* t = Put("TransformRed", 4, 4);
  t->GetComponent<ComForms>()->formNames = {"Square3"};
  Entity* green1 = Put("EliminationGreen", 3, 3);
  Entity* green2 = Put("EliminationGreen", 5, 5);
  Entity* red = Put("EliminationRed", 4, 3);
  green1->GetComponent<ComEliminationProperty>()->additionalAttack = 6;
  CtrlTransform transform;
  transform.Transform(t);
  EXPECT_EQ(transform.GetReplacedCount(t), 2u);
  EXPECT_EQ(Id(3, 3), "EliminationRed");
  EXPECT_EQ(Id(5, 5), "EliminationRed");
  EXPECT_EQ(MapData::GetInstance()->GetCell(4, 3)->occupant, red) << "its own colour is untouched";
  Entity* n1 = MapData::GetInstance()->GetCell(3, 3)->occupant;
  EXPECT_EQ(n1->GetComponent<ComEliminationProperty>()->additionalAttack, 6) << "bonus damage kept";
  EXPECT_EQ(n1->getPosition(), green1->getPosition());
  // The original is off the scene but must stay alive, since Restore puts this same entity back
  // and not a copy.
  EXPECT_EQ(green1->getParent(), nullptr);
  bool cached = false;
  for (Entity* e : EntityCache::GetInstance()->GetAllEntities()) cached = cached || e == n1;
  EXPECT_TRUE(cached) << "replacements come from the entity cache";

  // A bomb takes the replacement's place in (5, 5); the replacement moves to (6, 6).
  Entity* n2 = MapData::GetInstance()->GetCell(5, 5)->occupant;
  // The replacement moves first, so that (5, 5) is free when the bomb is put there.
  n2->GetComponent<ComCellAssociation>()->AssociateCoord({6, 6});
  Entity* bomb = Put("BombCross", 5, 5);
  transform.Restore(t);
  EXPECT_EQ(MapData::GetInstance()->GetCell(3, 3)->occupant, green1);
  EXPECT_EQ(MapData::GetInstance()->GetCell(5, 5)->occupant, bomb) << "the bomb stays";
  EXPECT_EQ(MapData::GetInstance()->GetCell(6, 6)->occupant, green2) << "the original goes where its replacement stood";
  EXPECT_EQ(n1->getParent(), nullptr);
  EXPECT_EQ(transform.GetReplacedCount(t), 0u);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "TransformDisconnect"), sounds.end());

  // An accepted connection keeps the replacements.
  transform.Transform(t);
  // Clear forgets the pairs without undoing them, so RestoreAll finds nothing to put back: (3, 3)
  // stays red and the original green stays off the scene.
  transform.Clear();
  transform.RestoreAll();
  EXPECT_EQ(Id(3, 3), "EliminationRed");
  EXPECT_EQ(green1->getParent(), nullptr);
}

