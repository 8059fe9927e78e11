/*
 * Checks the life cycle of entities: how components attach, how the pool and the caches hand out,
 * restore and free them, how refills are chosen, and how pieces are found on the board. An entity
 * handed out counts as in use until it is removed with cleanup or released, and the caches rely on
 * that to decide whether to reuse or build. Refill tests replay a seeded random sequence, so they
 * compare exact choices. Search tests rely on cell order, row by row and left to right within a
 * row, and the hit test is compared with a plain search written in the test.
 */
#include <functional>
#include <set>
#include <vector>

#include "EntityFixture.h"
#include "data/CiLevel.h"
#include "data/PieceRules.h"
#include "data/TablePlayerRole.h"
#include "entity/ComSkillCarry.h"
#include "entity/GameEntityFind.h"
#include "entity/NodePool.h"

using EntityModel = EntityTest;

TEST_F(EntityModel, ComponentsAreReplacedByTypeAndLockerAndContainerCoexist) {
  engine::RefPtr<Entity> e(Entity::create());
  auto first = std::make_shared<ComLife>();
  auto second = std::make_shared<ComLife>();
  e->AddComponent(first);
  e->AddComponent(second);
  EXPECT_EQ(e->GetComponent<ComLife>(), second);
  EXPECT_EQ(second->GetOwner(), e.get());
  // The second life component took the place of the first, so the count stays at one.
  EXPECT_EQ(e->GetComponentCount(), 1u);

  auto container = std::make_shared<ComContainable>();
  auto locker = std::make_shared<ComLockable>();
  e->AddComponent(container);
  e->AddComponent(locker);
  // A locker can be used as a container, as the diamond test below does through a base pointer,
  // yet each type must find its own component here and neither may replace the other.
  EXPECT_EQ(e->GetComponent<ComContainable>(), container);
  EXPECT_EQ(e->GetComponent<ComLockable>(), locker);
  EXPECT_EQ(e->GetComponentCount(), 3u);
  EXPECT_EQ(e->GetComponent<ComFall>(), nullptr);
  // Adding null is ignored rather than stored, so the count is unchanged.
  e->AddComponent(nullptr);
  EXPECT_EQ(e->GetComponentCount(), 3u);
}

TEST_F(EntityModel, PoolNeverHandsOutANodeStillInUse) {
  NodePool pool([](NodePool*, engine::Node** out) { *out = MakePiece("EliminationRed"); });
  engine::RefPtr<engine::Node> parent(engine::create<engine::Node>());

  // Two requests before either result is added: two nodes.
  engine::Node* a = pool.GetNode();
  // a has no parent yet, so a pool that looked only at parents would hand it out again here.
  engine::Node* b = pool.GetNode();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  parent->addChild(a);
  parent->addChild(b);

  // Culled: detached without cleanup, still somebody's piece.
  a->removeFromParent(false);
  engine::Node* c = pool.GetNode();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.GetNodes().size(), 3u);

  // Finished: removed with cleanup, back in the pool.
  b->removeFromParent();
  // The pool has three nodes, a, b and c, of which only b is free. Being handed out makes b busy
  // again, so the next request has to build d, the fourth node.
  EXPECT_EQ(pool.GetNode(), b);
  // Removed with cleanup by its parent.
  engine::Node* d = pool.GetNode();
  parent->addChild(d);
  parent->removeChild(d, true);
  EXPECT_EQ(pool.GetNode(), d);
  // Given back explicitly.
  pool.Release(a);
  EXPECT_EQ(pool.GetNode(), a);
  pool.Release(c);
  // Releasing c frees it without taking it off the list: the size counts a, b, c and d, busy or
  // not.
  EXPECT_EQ(pool.GetNodes().size(), 4u);
}

// A run of takes skips the nodes known busy, yet the first free node in pool
// order still comes back first, however it became free.
TEST_F(EntityModel, PoolHandsOutTheFirstFreeNodeAfterARunOfTakes) {
  NodePool pool([](NodePool*, engine::Node** out) { *out = MakePiece("EliminationRed"); });
  engine::RefPtr<engine::Node> parent(engine::create<engine::Node>());
  std::vector<engine::Node*> taken;
  for (int i = 0; i < 50; ++i) {
    taken.push_back(pool.GetNode());
    parent->addChild(taken.back());
  }
  ASSERT_EQ(pool.GetNodes().size(), 50u);
  // Finished with cleanup.
  taken[7]->removeFromParent();
  EXPECT_EQ(pool.GetNode(), taken[7]);
  // Put back under the parent so that it is busy again. Each step thus starts with all nodes taken
  // and frees exactly one, which leaves a single correct answer.
  parent->addChild(taken[7]);
  // Cleaned up in place, then detached.
  taken[3]->cleanup();
  taken[3]->removeFromParent(false);
  EXPECT_EQ(pool.GetNode(), taken[3]);
  parent->addChild(taken[3]);
  // Detached earlier, released later: no node loses its parent in between.
  taken[1]->removeFromParent(false);
  engine::Node* fresh = pool.GetNode();  // taken[1] is still in use
  EXPECT_EQ(fresh, pool.GetNodes().back());
  EXPECT_EQ(pool.GetNodes().size(), 51u);
  // This changes neither parent nor list, so a pool that remembers busy nodes must still learn of
  // it. Otherwise it would build a 52nd node instead of returning the one at index 1.
  static_cast<Entity*>(taken[1])->SetInUse(false);
  EXPECT_EQ(pool.GetNode(), taken[1]);
  EXPECT_EQ(pool.GetNodes().size(), 51u);
}

TEST_F(EntityModel, PoolWithoutCreatorRaisesBadFunctionCall) {
  NodePool pool;
  // Calling an empty std::function throws this, and GetNode lets it through. A creator that yields
  // null is different: the caller gets null and nothing enters the list.
  EXPECT_THROW(pool.GetNode(), std::bad_function_call);
  NodePool empty([](NodePool*, engine::Node** out) { *out = nullptr; });
  EXPECT_EQ(empty.GetNode(), nullptr);
  EXPECT_TRUE(empty.GetNodes().empty());
}

TEST_F(EntityModel, CacheReusesOnlyFinishedEntities) {
  engine::Scene* scene = RunScene();
  EntityCache* cache = EntityCache::GetInstance();
  Entity* a = cache->GetEntity("EliminationRed");
  Entity* b = cache->GetEntity("EliminationRed");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  scene->addChild(a);
  scene->addChild(b);
  a->removeFromParent();
  EXPECT_EQ(cache->GetEntity("EliminationRed"), a);
  EXPECT_EQ(cache->GetAllEntities().size(), 2u);
  EXPECT_EQ(cache->GetEntity("UnknownThing"), nullptr);
  // Two red pieces and the failed UnknownThing make three factory calls. Getting a back the second
  // time made none.
  EXPECT_EQ(built, 3);
}

TEST_F(EntityModel, RestoreGivesAUsedEntityTheStateOfAFreshOne) {
  engine::Scene* scene = RunScene();
  EntityCache* cache = EntityCache::GetInstance();
  Entity* e = cache->GetEntity("EliminationRed");
  ASSERT_NE(e, nullptr);
  // MakePiece does not add this component, so it is attached by hand to have its restore checked
  // as well.
  e->AddComponent(std::make_shared<ComSkillCarry>());
  int restoreSteps = 0;
  // Added after the first GetEntity, so only the second one, which reuses the entity, can run it:
  // exactly once.
  cache->AddRestoreStep([&](Entity*) { ++restoreSteps; });
  scene->addChild(e);

  // Use it: every piece of state a round can change.
  Entity* locked = Place(scene, "EliminationGreen", 2, 2);
  e->GetComponent<ComCellAssociation>()->AssociateCoord({3, 2});
  e->GetComponent<ComLockable>()->ContainEntity(locked);
  e->GetComponent<ComConnect>()->GetConnectableTo();  // grows by the held piece's ids
  e->GetComponent<ComLife>()->SetHpMax(5);
  e->GetComponent<ComLife>()->SetHp(0);
  e->GetComponent<ComEliminationProperty>()->additionalAttack = 4;
  e->GetComponent<ComAdditionalData>()->texts["Skill"] = "True";
  // A mechanism's countdown and counts left by its last use.
  e->GetComponent<ComAdditionalData>()->numbers["EruptorEnabledCount"] = 2;
  e->GetComponent<ComAdditionalData>()->texts["EruptingMode"] = "Surround";
  e->GetComponent<ComCarry>()->gold = 3;
  e->GetComponent<ComSkillCarry>()->diamonds = 2;
  e->setOpacity(10);
  e->setScale(0.2f);
  e->setVisible(false);
  // Dies, but a veto keeps it on the board for now.
  bool veto = true;
  // veto is read when OnDying asks, and by then it is false, so the callback answers true and the
  // entity leaves the scene.
  e->GetComponent<ComLife>()->dyingCallback = [&veto](void*, void* data) { *static_cast<bool*>(data) = !veto; };
  veto = false;
  e->GetComponent<ComLife>()->OnDying();  // no death clip: leaves at once
  EXPECT_EQ(e->getParent(), nullptr);
  // Put back by hand while still marked as dying, so that the restore has a finished death to
  // undo.
  scene->addChild(e);
  // No frame is run in this test, so the delay is still running when the used state is checked.
  e->runAction(engine::DelayTime::create(5.f));

  struct Check {
    const char* what;
    // True when the entity looks as if newly made. Each predicate is run twice, on the used entity
    // and on the restored one.
    std::function<bool(Entity*)> fresh;
  };
  const std::vector<Check> checks = {
      {"hit points", [](Entity* x) { return x->GetComponent<ComLife>()->GetHp() == 1; }},
      {"not dying", [](Entity* x) { return !x->GetComponent<ComLife>()->IsDying(); }},
      {"elimination property", [](Entity* x) { return x->GetComponent<ComEliminationProperty>()->additionalAttack == 0; }},
      {"connectable ids", [](Entity* x) { return x->GetComponent<ComConnect>()->ConnectableIds().size() == 1; }},
      {"cell", [](Entity* x) { return !x->GetComponent<ComCellAssociation>()->associated; }},
      {"locker empty", [](Entity* x) { return x->GetComponent<ComLockable>()->IsEmpty(); }},
      {"skill", [](Entity* x) { return x->GetComponent<ComAdditionalData>()->texts["Skill"].empty(); }},
      {"additional numbers",
       [](Entity* x) { return x->GetComponent<ComAdditionalData>()->numbers.count("EruptorEnabledCount") == 0; }},
      {"additional texts", [](Entity* x) { return x->GetComponent<ComAdditionalData>()->texts.count("EruptingMode") == 0; }},
      {"carry", [](Entity* x) { return x->GetComponent<ComCarry>()->gold == 0; }},
      {"skill carry", [](Entity* x) { return x->GetComponent<ComSkillCarry>()->diamonds == 0; }},
      {"opacity", [](Entity* x) { return x->getOpacity() == 255; }},
      {"scale", [](Entity* x) { return x->getScale() == 1.f; }},
      {"visible", [](Entity* x) { return x->isVisible(); }},
      {"actions", [](Entity* x) { return x->getNumberOfRunningActions() == 0; }},
  };
  // Every predicate must fail first. Otherwise one that is true of any entity would pass after the
  // restore and prove nothing.
  for (const Check& c : checks) EXPECT_FALSE(c.fresh(e)) << "used: " << c.what;

  e->removeFromParent();
  Entity* again = cache->GetEntity("EliminationRed");
  // If the cache built a new piece instead, all checks below would pass without any restore, so
  // being the same object is required first.
  ASSERT_EQ(again, e);
  for (const Check& c : checks) EXPECT_TRUE(c.fresh(e)) << "restored: " << c.what;
  EXPECT_EQ(restoreSteps, 1);
  // The cell it had is not its cell any more.
  EXPECT_EQ(MapData::GetInstance()->cells[2][3].occupant, nullptr);
  locked->removeFromParent();
}

namespace {
// The order is that of the weight list: index 0 is red and index 4 purple. The expected ids below
// depend on it.
const char* kColours[5] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                           "EliminationPurple"};
}

TEST_F(EntityModel, RefillChoiceFollowsTheWeights) {
  struct Case {
    const char* what;
    // Weights by position in kColours. Missing entries count as zero, so {0, 2} can give only
    // green, and entries after the fifth are ignored however large they are.
    std::vector<int> weights;
    std::set<std::string> allowed;
  };
  const Case cases[] = {
      {"only purple", {0, 0, 0, 0, 1}, {"EliminationPurple"}},
      {"red and blue", {3, 0, 1, 0, 0}, {"EliminationRed", "EliminationBlue"}},
      {"short list", {0, 2}, {"EliminationGreen"}},
      {"extra weights ignored", {1, 0, 0, 0, 0, 50, 50}, {"EliminationRed"}},
      {"negative counts as zero", {-5, 0, 0, 1, 0}, {"EliminationYellow"}},
  };
  for (const Case& c : cases) {
    GameRandom::Seed(11);
    // 200 draws make a wrongly allowed colour likely to show up, and the fixed seed makes every
    // run the same.
    for (int i = 0; i < 200; ++i) {
      const std::string& id = PieceRules::PickColouredPieceId(c.weights);
      ASSERT_TRUE(c.allowed.count(id)) << c.what << ": " << id;
    }
  }
}

TEST_F(EntityModel, RefillChoiceIsUniformWithoutUsableWeights) {
  // No weights, all zeros, a short list of zeros and only negatives: in each the usable total is
  // zero, so there is nothing to weigh by.
  const std::vector<std::vector<int>> cases = {{}, {0, 0, 0, 0, 0}, {0}, {-1, -2}};
  for (const auto& weights : cases) {
    GameRandom::Seed(3);
    std::vector<std::string> got;
    for (int i = 0; i < 50; ++i) got.push_back(PieceRules::PickColouredPieceId(weights));
    // The same draws as one uniform pick among the five per request.
    GameRandom::Seed(3);
    // Replays the seed, so it holds only if each pick took exactly one number from the generator.
    // A second draw per pick would shift all later values.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[i], kColours[GameRandom::Next() % 5]) << i;
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), 5u);
  }
}

TEST_F(EntityModel, RefillChoiceTakesTheFirstRunningSumAboveTheDraw) {
  const std::vector<int> weights = {1, 2, 3, 4, 5};
  GameRandom::Seed(5);
  std::vector<long> draws;
  for (int i = 0; i < 30; ++i) draws.push_back(GameRandom::Next() % 15);
  GameRandom::Seed(5);
  // Running sums of 1, 2, 3, 4, 5. A draw of 0 is below 1 and gives red; 1 and 2 give green; 3 is
  // not below 3, so it gives blue; 14, the largest draw, is below 15 and gives purple.
  const int bounds[5] = {1, 3, 6, 10, 15};
  for (long d : draws) {
    int want = 0;
    while (bounds[want] <= d) ++want;
    EXPECT_EQ(PieceRules::PickColouredPieceId(weights), kColours[want]) << d;
  }
}

TEST_F(EntityModel, DiamondFallsOnlyWhenWantedAndAbsent) {
  engine::Scene* scene = RunScene();
  CiLevel level;
  level.EliminationAppearingProbabilities = {1, 1, 1, 1, 1};
  EntityCache* cache = EntityCache::GetInstance();
  // The cache asks for the level on each use, so the changes to the local level below take effect
  // at once. Tear-down unsets this source.
  cache->SetLevelSource([&level]() -> const CiLevel* { return &level; });
  auto diamonds = [&]() {
    int n = 0;
    // One request is a matter of chance, so 300 are counted. The cases expecting 0 allow no
    // exception.
    for (int i = 0; i < 300; ++i) n += cache->ShouldFallDiamond() ? 1 : 0;
    return n;
  };

  level.TargetNames = {"EliminationRed"};
  level.TargetValues = {10};
  EXPECT_EQ(diamonds(), 0) << "no diamond target";
  level.TargetNames = {"EliminationRed", "Diamond"};
  // Names and values are paired by position. Diamond is the second name and has no second value
  // here, which counts as a target of 0.
  level.TargetValues = {10};
  EXPECT_EQ(diamonds(), 0) << "diamond target of count 0";
  level.TargetValues = {10, 3};
  int free = diamonds();
  // A wide band, 11 to 59 diamonds in 300 requests: they must fall sometimes, but clearly less
  // often than coloured pieces.
  EXPECT_GT(free, 10);
  EXPECT_LT(free, 60);

  Entity* diamond = Place(scene, "Diamond", 1, 1);
  EXPECT_EQ(diamonds(), 0) << "a diamond on the board";
  for (bool locker : {false, true}) {
    Entity* holder = MakePiece(locker ? "Locker" : "Container");
    // Both kinds are handled through the container base, so the same steps check the locker and
    // the container.
    ComContainable* c = locker ? holder->GetComponent<ComLockable>().get() : holder->GetComponent<ComContainable>().get();
    c->ContainEntity(diamond);
    // The holder now occupies the diamond's cell, so looking at occupants alone would miss the
    // diamond. The search has to look inside holders as well.
    EXPECT_EQ(holder->GetComponent<ComCellAssociation>()->coord, engine::Vec2(1, 1));
    EXPECT_EQ(diamonds(), 0) << (locker ? "a locked diamond" : "a contained diamond");
    // Gives the cell back to the diamond, so that the next round starts with it on the board
    // again.
    c->ReleaseEntity(nullptr);
    holder->removeFromParent();
  }
  EXPECT_EQ(MapData::GetInstance()->cells[1][1].occupant, diamond);
  diamond->removeFromParent();

  // The refill request hands out a restored coloured piece.
  level.TargetNames.clear();
  Entity* got = nullptr;
  cache->OnFallRequestEntity(nullptr, &got);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetConfigId().rfind("Elimination", 0), 0u);
}

TEST_F(EntityModel, FindersReportCellOrder) {
  engine::Scene* scene = RunScene();
  // Made in reverse so pointer order and creation order disagree with cell order.
  Entity* c = Place(scene, "EliminationBlue", 8, 8);
  Entity* b = Place(scene, "EliminationRed", 0, 4);
  Entity* a = Place(scene, "EliminationRed", 5, 0);
  std::vector<Entity*> out;
  GameEntityFind::FindEntitiesOnGround(out);
  EXPECT_EQ(out, (std::vector<Entity*>{a, b, c}));
  GameEntityFind::FindEntitiesOnGround("EliminationRed", out);
  EXPECT_EQ(out, (std::vector<Entity*>{a, b}));
  GameEntityFind::FindEntitiesOnGround(std::set<std::string>{"EliminationBlue", "EliminationRed"}, out);
  EXPECT_EQ(out, (std::vector<Entity*>{a, b, c}));
  // The list has (8, 8) twice, one position off the board and one empty cell. Each piece still
  // comes out once, in cell order rather than in the order asked for.
  GameEntityFind::FindEntitiesOnGround(std::vector<engine::Vec2>{{8, 8}, {-1, 0}, {0, 4}, {3, 3}, {8, 8}, {5, 0}}, out);
  EXPECT_EQ(out, (std::vector<Entity*>{a, b, c}));

  b->setPosition(100, 100);
  // The piece is at (100, 100) with radius 30, and (110, 110) is about 14.1 away, so it is inside.
  EXPECT_EQ(GameEntityFind::HitEntityOnGroundTest({110, 110}), b);
  EXPECT_EQ(GameEntityFind::HitEntityOnGroundTest({130, 100}), nullptr);  // exactly on the radius

  engine::Node* surface = engine::create<engine::Node>();
  scene->addChild(surface);
  LevelSceneNodes::SetSurfaceNode(surface);
  Entity* cushion = MakePiece("Cushion");
  surface->addChild(cushion);
  surface->addChild(MakePiece("Other"));
  EXPECT_EQ(GameEntityFind::FindEntitiesOnSurfaceByConfigId("Cushion"), (std::vector<Entity*>{cushion}));
}

// The hit test must give exactly what testing every piece's circle in cell
// order gives, whatever the transforms: touching circles (a point on the
// shared border is inside neither), overlaps (the first cell wins), pieces
// displaced, scaled or under another parent, and odd circles.
TEST_F(EntityModel, HitTestAgreesWithTestingEveryCircleInCellOrder) {
  // The reference answer: it walks the cells in order and returns the first occupant whose circle
  // contains the point. Keep it plain, as any shortcut here could hide the same mistake in the
  // code it checks.
  auto everyCircle = [](const engine::Vec2& p) -> Entity* {
    for (auto& row : MapData::GetInstance()->cells) {
      for (auto& cell : row) {
        if (cell.occupant == nullptr) continue;
        auto* circle = cell.occupant->FindComponent<ComBoundingCircle>();
        if (circle != nullptr && circle->IsCollision(p)) return cell.occupant;
      }
    }
    return nullptr;
  };
  engine::Scene* scene = RunScene();
  engine::Node* layer = engine::create<engine::Node>();
  // Shift, scale and rotation are nested, so a hit test that ignored a parent's transform would
  // give different answers from the reference.
  layer->setPosition(37.5f, 111.25f);
  layer->setScale(0.83f);
  scene->addChild(layer);
  engine::Node* board = engine::create<engine::Node>();
  board->setPosition(12.f, -7.f);
  board->setRotation(3.f);
  layer->addChild(board);
  engine::Node* lifted = engine::create<engine::Node>();  // a second parent, as for a dragged piece
  lifted->setPosition(-20.f, 15.f);
  layer->addChild(lifted);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Empties (5, 0), (3, 1) and (1, 2), among others. The cells fetched with at() below must
      // not be among them, since their occupants are used without a null check: (2, 3), for
      // example, gives 8 and stays filled.
      if ((x + 2 * y) % 11 == 5) continue;  // a few empty cells
      Entity* e = Place(board, "EliminationRed", float(x), float(y));
      e->setPosition(60.f * float(x), 60.f * float(y));  // radius 30: neighbours touch
    }
  }
  MapCell* (*at)(int, int) = [](int x, int y) { return MapData::GetInstance()->GetCell(x, y); };
  // Its own place is (120, 180). At x = 150 it lies halfway between columns 2 and 3, so a search
  // limited to the cell under the point would miss it.
  at(2, 3)->occupant->setPosition(150.f, 170.f);  // mid-fall, over its neighbours
  at(4, 4)->occupant->setScale(1.3f);             // pulsing
  at(6, 1)->occupant->GetComponent<ComBoundingCircle>()->SetCenterPosition({12.f, -9.f});
  at(7, 7)->occupant->GetComponent<ComBoundingCircle>()->SetRadius(-41.f);
  at(1, 8)->occupant->GetComponent<ComBoundingCircle>()->SetRadius(0.f);
  {
    Entity* moving = at(5, 5)->occupant;
    // Holds a reference while the piece has no parent. The detach below does no cleanup, so the
    // piece stays in use and keeps its cell.
    engine::RefPtr<Entity> keep(moving);
    moving->removeFromParent(false);
    lifted->addChild(moving);
    moving->setPosition(300.f, 290.f);
  }
  {
    Entity* bare = Entity::create();  // an occupant without a circle is never hit
    board->addChild(bare);
    bare->setPosition(0.f, 360.f);
    // Written straight into the map. The former occupant is still under board, but no cell refers
    // to it, so it must not be hit either.
    at(0, 6)->occupant = bare;
  }

  int hits = 0;
  // 225 steps per axis, about 50,000 points, reaching past the board on every side. The step of
  // 2.5 is exact in binary, so the positions do not drift.
  for (float py = -40.f; py <= 520.f; py += 2.5f) {
    for (float px = -40.f; px <= 520.f; px += 2.5f) {
      const engine::Vec2 p(px, py);
      Entity* expected = everyCircle(p);
      hits += expected != nullptr;
      ASSERT_EQ(GameEntityFind::HitEntityOnGroundTest(p), expected) << px << ", " << py;
    }
  }
  // Guards against agreement by emptiness: with nearly all points outside every circle, both
  // searches would return null and match.
  EXPECT_GT(hits, 1000);
  // On the border two untransformed neighbours share, the point is inside neither.
  layer->setScale(1.f);
  board->setRotation(0.f);
  board->setPosition(0.f, 0.f);
  layer->setPosition(0.f, 0.f);
  EXPECT_EQ(GameEntityFind::HitEntityOnGroundTest({30.f, 0.f}), nullptr);
  EXPECT_EQ(GameEntityFind::HitEntityOnGroundTest({29.99f, 0.f}), at(0, 0)->occupant);
  EXPECT_EQ(GameEntityFind::HitEntityOnGroundTest({30.01f, 0.f}), at(1, 0)->occupant);
}

TEST_F(EntityModel, RoleCacheBuildsKnownRolesOnceAndCachesNothingElse) {
  int made = 0;
  RoleCache* roles = RoleCache::GetInstance();
  roles->SetFactory([&](const std::string& id) -> Entity* {
    ++made;
    if (id == "PlayerRoleBroken") return nullptr;
    return MakePiece(id);
  });
  auto* table = TablePlayerRole::GetInstance();
  // The table is shared and may hold rows from earlier tests, which would add to the count of all
  // roles. It is cleared again at the end.
  table->clear();
  (*table)["PlayerRoleTiger"].Id = "PlayerRoleTiger";
  (*table)["PlayerRoleBroken"].Id = "PlayerRoleBroken";
  (*table)["Bystander"].Id = "Bystander";

  // Not in the table, so the factory is not even asked, which made shows by staying 0.
  EXPECT_EQ(roles->GetRole("PlayerRoleNobody"), nullptr);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(roles->GetRole("PlayerRoleBroken"), nullptr);
  // The factory was asked and returned null. Nothing may be stored, or a later request would find
  // an empty entry.
  EXPECT_EQ(roles->GetCachedCount(), 0u);

  Entity* tiger = roles->GetRole("PlayerRoleTiger");
  ASSERT_NE(tiger, nullptr);
  tiger->setScale(3.f);
  tiger->setOpacity(7);
  EXPECT_EQ(roles->GetRole("PlayerRoleTiger"), tiger);
  // The second GetRole returned the same entity but restored it first, so a caller must expect its
  // changes to be undone by the next request for that role.
  EXPECT_EQ(tiger->getScale(), 1.f);
  EXPECT_EQ(tiger->getOpacity(), 255);
  auto all = roles->GetAllRoles();
  EXPECT_EQ(all.size(), 1u);  // "Bystander" has no "Role"; the broken one builds nothing
  EXPECT_EQ(all["PlayerRoleTiger"], tiger);
  // Unknown names are left out of the result instead of appearing with null.
  EXPECT_EQ(roles->GetRoles({"PlayerRoleTiger", "PlayerRoleNobody"}).size(), 1u);
  table->clear();
}

TEST_F(EntityModel, ClearingTheCachesReturnsTheLiveCountToItsBaseline) {
  size_t before = engine::liveObjectCount();
  {
    engine::Scene* scene = RunScene();
    EntityCache* cache = EntityCache::GetInstance();
    Entity* holder = cache->GetEntity("Locker");
    Entity* box = cache->GetEntity("Container");
    Entity* piece = cache->GetEntity("EliminationRed");
    Entity* other = cache->GetEntity("EliminationBlue");
    scene->addChild(holder);
    scene->addChild(box);
    scene->addChild(piece);
    scene->addChild(other);
    // Nobody clears the two holders here. Their hold on the pieces has to be broken by the cache's
    // Clear, or all four entities would outlive the block.
    holder->GetComponent<ComLockable>()->ContainEntity(piece);
    box->GetComponent<ComContainable>()->ContainEntity(other);
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    // Comes after the scene and the pool have let go, so the cache and the holders are what still
    // keeps the entities alive.
    cache->Clear();
  }
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(engine::liveObjectCount(), before);
}
