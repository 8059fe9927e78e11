/*
 * Checks how the components of a board piece act on each other and on the shared map: taking a
 * cell, losing hit points, dying, being held by a container or locker, and connecting by id.
 * Pieces are built by the fixture and usually placed in a running scene, then a component is
 * driven directly and the piece's parent, its cell and the callbacks are inspected. An impact goes
 * through the impact component to the life component, and a death takes the piece out of both
 * scene and cell. Cells are indexed by row first, so the piece at (2, 5) is found in cells[5][2].
 * Callbacks and the sound player refer to test locals, so tests that could trigger them later
 * unset them.
 */
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "entity/EntitySound.h"

using BoardComponents = EntityTest;

TEST_F(BoardComponents, AssociatingMovesTheOccupantButNeverClearsAnotherOne) {
  engine::Scene* scene = RunScene();
  Entity* a = Place(scene, "EliminationRed", 1, 1);
  Entity* b = Place(scene, "EliminationBlue", 2, 1);
  auto& cells = MapData::GetInstance()->cells;
  // b takes a's cell, then a moves on: the cell stays b's.
  b->GetComponent<ComCellAssociation>()->AssociateCoord({1, 1});
  // Taking (1, 1) also empties the cell b had before, (2, 1), which is row 1, column 2.
  EXPECT_EQ(cells[1][2].occupant, nullptr);
  // a still has (1, 1) recorded as its coordinate although b now occupies it. Leaving must clear a
  // cell only when the occupant is the one leaving, or b would vanish from the map here.
  a->GetComponent<ComCellAssociation>()->AssociateCoord({3, 3});
  EXPECT_EQ(cells[1][1].occupant, b);
  EXPECT_EQ(cells[3][3].occupant, a);
  EXPECT_TRUE(b->GetComponent<ComCellAssociation>()->DisassociateCoord());
  EXPECT_EQ(cells[1][1].occupant, nullptr);
  EXPECT_FALSE(b->GetComponent<ComCellAssociation>()->DisassociateCoord());
  // Giving up the cell leaves the coordinate as it was, so coord alone does not tell whether a
  // piece holds a cell. The return value does: true the first time, false when there was nothing
  // left to give up.
  EXPECT_EQ(b->GetComponent<ComCellAssociation>()->coord, engine::Vec2(1, 1));
}

TEST_F(BoardComponents, ImpactTable) {
  // One row per outcome of a single impact. hp serves as both current and maximum points; called
  // says whether impactedCallback must run, which happens only in the rows where a point is really
  // lost.
  struct Case {
    const char* what;
    std::string id;
    bool hurtByImpact;
    bool canDie;
    int hp;
    int hpAfter;
    bool died;
    bool called;
  };
  const Case cases[] = {
      {"not hurt by impacts", "Rock", false, true, 2, 2, false, false},
      {"loses a point", "Rock", true, true, 2, 1, false, true},
      {"last point: dies", "Rock", true, true, 1, 0, true, true},
      {"cannot die, stops at one", "Rock", true, false, 1, 1, false, false},
      {"cannot die, still hurt above one", "Rock", true, false, 3, 2, false, true},
      {"eruptor without life that can be hurt", "EruptorVolcano", false, true, 1, 1, false, false},
  };
  std::vector<std::string> sounds;
  EntitySound::SetPlayer([&](const std::string& id) { sounds.push_back(id); });
  for (const Case& c : cases) {
    engine::Scene* scene = RunScene();
    Entity* e = Place(scene, c.id, 4, 4);
    auto life = e->GetComponent<ComLife>();
    life->hurtByImpact = c.hurtByImpact;
    // Runs while the maximum is still the 1 given by MakePiece. The row starting at 3 and ending
    // at 2 therefore needs SetHp to keep a value above the current maximum.
    life->SetHp(c.hp);
    life->SetHpMax(c.hp);
    auto impact = e->GetComponent<ComImpact>();
    impact->SetCanDie(c.canDie);
    auto data = e->GetComponent<ComAdditionalData>();
    // Set for every row, yet only the eruptor may copy it into EruptorEnabledCount. For a Rock
    // that number is never written and GetNumber is expected to give 0.
    data->numbers["EruptorEnabledCountMax"] = 3;
    int called = 0;
    impact->impactedCallback = [&](void* sender, void* payload) {
      EXPECT_EQ(sender, impact.get());
      EXPECT_EQ(payload, nullptr);
      ++called;
    };
    // Drops whatever was played while the piece was set up, so only sounds of the impact itself
    // are compared.
    sounds.clear();
    impact->OnImpacted();
    EXPECT_EQ(life->GetHp(), c.hpAfter) << c.what;
    EXPECT_EQ(e->getParent() == nullptr, c.died) << c.what;
    EXPECT_EQ(MapData::GetInstance()->cells[4][4].occupant == nullptr, c.died) << c.what;
    EXPECT_EQ(called, c.called ? 1 : 0) << c.what;
    bool eruptor = c.id == "EruptorVolcano";
    EXPECT_EQ(data->GetNumber("EruptorEnabledCount"), eruptor ? 3 : 0) << c.what;
    EXPECT_EQ(sounds, eruptor ? std::vector<std::string>{"EruptorImpact"} : std::vector<std::string>{}) << c.what;
    // The lambda holds references to called and impact, which end with this round of the loop, so
    // it must not stay behind in the component.
    impact->impactedCallback = nullptr;
    if (e->getParent()) e->removeFromParent();
    // Each case uses cell (4, 4) again, so the map starts empty for the next one, whether or not
    // this piece died.
    MapData::GetInstance()->Reset(9, 9);
  }
  // The player is shared by all tests and refers to the local sounds vector, so it has to go
  // before the test returns.
  EntitySound::SetPlayer(nullptr);
}

TEST_F(BoardComponents, TwoImpactsKillATwoPointPiece) {
  engine::Scene* scene = RunScene();
  Entity* e = Place(scene, "Rock", 4, 4);
  auto life = e->GetComponent<ComLife>();
  life->hurtByImpact = true;
  life->SetHpMax(2);
  life->SetHp(2);
  e->GetComponent<ComImpact>()->OnImpacted();
  EXPECT_EQ(e->getParent(), scene);
  e->GetComponent<ComImpact>()->OnImpacted();
  EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(BoardComponents, ContainerDeathGivesThePieceBackToItsCell) {
  engine::Scene* scene = RunScene();
  Entity* piece = Place(scene, "EliminationRed", 2, 5);
  piece->setPosition(200, 300);
  piece->setLocalZOrder(7);
  // The box gets no cell or parent of its own: ContainEntity makes it take over the piece's cell,
  // parent and position, while the piece becomes its child at the origin with z order -1, behind
  // it.
  Entity* box = MakePiece("Container");
  box->GetComponent<ComLife>()->hurtByImpact = true;
  box->GetComponent<ComContainable>()->ContainEntity(piece);
  auto& cell = MapData::GetInstance()->cells[5][2];
  EXPECT_EQ(cell.occupant, box);
  EXPECT_EQ(box->getParent(), scene);
  EXPECT_EQ(piece->getParent(), box);
  EXPECT_EQ(box->getPosition(), engine::Vec2(200, 300));
  EXPECT_EQ(piece->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(piece->getLocalZOrder(), -1);

  box->setPosition(210, 310);  // it moved meanwhile
  // MakePiece gives one hit point, so this single impact kills the box and its death releases the
  // piece.
  box->GetComponent<ComImpact>()->OnImpacted();
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_EQ(cell.occupant, piece);
  EXPECT_EQ(piece->getParent(), scene);
  EXPECT_EQ(piece->getPosition(), engine::Vec2(210, 310));
  // The piece returns at the place the box had moved to, but with the z order it had before being
  // contained, so that order must be remembered while it is held at -1.
  EXPECT_EQ(piece->getLocalZOrder(), 7);
  EXPECT_EQ(piece->GetComponent<ComCellAssociation>()->coord, engine::Vec2(2, 5));
  EXPECT_TRUE(box->GetComponent<ComContainable>()->IsEmpty());
}

TEST_F(BoardComponents, ContainingAParentlessEntityDoesNothing) {
  engine::RefPtr<Entity> box(MakePiece("Container"));
  engine::RefPtr<Entity> loose(MakePiece("EliminationRed"));
  const unsigned refs = box->getReferenceCount();
  box->GetComponent<ComContainable>()->ContainEntity(loose.get());
  // Holding itself would make the box keep a reference to itself and never be freed, hence the
  // reference count compared below.
  box->GetComponent<ComContainable>()->ContainEntity(box.get());
  box->GetComponent<ComContainable>()->ContainEntity(nullptr);
  EXPECT_TRUE(box->GetComponent<ComContainable>()->IsEmpty());
  EXPECT_EQ(loose->getParent(), nullptr);
  EXPECT_EQ(box->getReferenceCount(), refs);  // no self-reference taken
}

TEST_F(BoardComponents, ClearBreaksTheCycleOfBothHolders) {
  // Taken outside the block, so the RefPtrs inside have let go of their objects by the time the
  // count is compared again.
  size_t before = engine::liveObjectCount();
  {
    engine::RefPtr<engine::Node> root(engine::create<engine::Node>());
    Entity* a = MakePiece("EliminationRed");
    Entity* b = MakePiece("EliminationBlue");
    root->addChild(a);
    root->addChild(b);
    engine::RefPtr<Entity> locker(MakePiece("Locker"));
    engine::RefPtr<Entity> box(MakePiece("Container"));
    locker->GetComponent<ComLockable>()->ContainEntity(a);
    box->GetComponent<ComContainable>()->ContainEntity(b);
    EXPECT_EQ(locker->GetComponent<ComLockable>()->GetContainedEntity(), a);
    EXPECT_EQ(box->GetComponent<ComContainable>()->GetContainedEntity(), b);
    locker->GetComponent<ComLockable>()->Clear();
    box->GetComponent<ComContainable>()->Clear();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->IsInUse());
    // Containing put the holders under root in place of a and b. Clear frees the held piece but
    // leaves the holder there, so it is removed separately.
    locker->removeFromParent();
    box->removeFromParent();
    engine::AutoreleasePool::getInstance()->clear();
  }
  EXPECT_EQ(engine::liveObjectCount(), before);
}

TEST_F(BoardComponents, DyingRunsOncePerDeathAndAVetoKeepsThePiece) {
  engine::Scene* scene = RunScene();
  Entity* e = Place(scene, "Rock", 3, 3);
  auto life = e->GetComponent<ComLife>();
  int asked = 0;
  bool allow = false;
  life->dyingCallback = [&](void* sender, void* data) {
    EXPECT_EQ(sender, life.get());
    ++asked;
    *static_cast<bool*>(data) = allow;
  };
  life->TakeDamage(5);
  EXPECT_EQ(asked, 1);
  // 1 - 5 = -4: hit points are not clamped at zero, and the veto does not give them back.
  EXPECT_EQ(life->GetHp(), -4);
  EXPECT_EQ(e->getParent(), scene);
  EXPECT_EQ(MapData::GetInstance()->cells[3][3].occupant, e);
  life->TakeDamage(1);  // already down: nothing
  EXPECT_EQ(asked, 1);

  allow = true;
  // TakeDamage did not ask again for a piece already at or below zero, so after a veto the death
  // has to be requested directly.
  life->OnDying();  // asked again after the veto
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(e->getParent(), nullptr);
  EXPECT_EQ(MapData::GetInstance()->cells[3][3].occupant, nullptr);
  life->OnDying();  // the same death: not again
  EXPECT_EQ(asked, 2);
  life->dyingCallback = nullptr;
}

TEST_F(BoardComponents, HitPointCallbackSeesCurrentAndMaximum) {
  engine::RefPtr<Entity> e(MakePiece("Rock", 3, 3));
  auto life = e->GetComponent<ComLife>();
  std::vector<std::pair<int, int>> seen;
  life->hpCallback = [&](void*, void* data) {
    int* v = static_cast<int*>(data);
    seen.emplace_back(v[0], v[1]);
  };
  life->TakeDamage(1);
  life->SetHpMax(4);
  life->SetHp(4);
  // Each entry is current, then maximum. From 3 of 3, one damage gives {2, 3}; raising the maximum
  // to 4 reports {2, 4} without healing; setting the points gives {4, 4}.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 3}, {2, 4}, {4, 4}}));
}

TEST_F(BoardComponents, ConnectingThroughLockers) {
  engine::Scene* scene = RunScene();
  struct Case {
    const char* what;
    const char* a;
    const char* heldByA;
    const char* b;
    const char* heldByB;
    bool connectable;
  };
  const Case cases[] = {
      {"same colour", "EliminationRed", nullptr, "EliminationRed", nullptr, true},
      {"other colour", "EliminationRed", nullptr, "EliminationBlue", nullptr, false},
      {"locker holding red, with red", "Locker", "EliminationRed", "EliminationRed", nullptr, true},
      {"red, with locker holding red", "EliminationRed", nullptr, "Locker", "EliminationRed", true},
      {"two lockers holding red", "Locker", "EliminationRed", "Locker", "EliminationRed", true},
      {"lockers holding red and blue", "Locker", "EliminationRed", "Locker", "EliminationBlue", false},
      {"locker holding blue, with red", "Locker", "EliminationBlue", "EliminationRed", nullptr, false},
  };
  for (const Case& c : cases) {
    auto make = [&](const char* id, const char* held, float x) {
      Entity* e = Place(scene, id, x, 0);
      // MakePiece lets a piece connect with its own id, which would make any two lockers match.
      // Emptying the set leaves a locker only with what it learns from the piece it holds.
      e->GetComponent<ComConnect>()->SetConnectableIds({});  // lockers connect with nothing by themselves
      if (std::string(id) != "Locker") e->GetComponent<ComConnect>()->SetConnectableIds({{id, ""}});
      if (held != nullptr) {
        // The held piece is placed in the same cell as its locker, as it needs a parent to be
        // contained at all. ContainEntity then gives the cell back to the locker.
        Entity* inner = Place(scene, held, x, 0);
        Entity* locker = e;
        locker->GetComponent<ComLockable>()->ContainEntity(inner);
      }
      return e;
    };
    Entity* a = make(c.a, c.heldByA, 0);
    Entity* b = make(c.b, c.heldByB, 1);
    EXPECT_EQ(ComConnect::IsConnectableTo(a, b), c.connectable) << c.what;
    for (Entity* e : {a, b}) {
      // Also runs on pieces that hold nothing. Held pieces must leave with their locker, since the
      // next case uses the same two cells.
      e->GetComponent<ComLockable>()->Clear();
      e->removeFromParent();
    }
  }
}

TEST_F(BoardComponents, ALockerLearnsTheIdsOfWhatItHolds) {
  engine::Scene* scene = RunScene();
  Entity* red = Place(scene, "EliminationRed", 0, 0);
  Entity* locker = Place(scene, "Locker", 1, 0);
  locker->GetComponent<ComConnect>()->SetConnectableIds({});
  locker->GetComponent<ComLockable>()->ContainEntity(red);
  EXPECT_EQ(locker->GetComponent<ComConnect>()->GetConnectableTo().count("EliminationRed"), 1u);
  locker->GetComponent<ComLockable>()->ReleaseEntity(nullptr);
  // The learnt id stays until the locker is restored.
  EXPECT_EQ(locker->GetComponent<ComConnect>()->GetConnectableTo().count("EliminationRed"), 1u);
  locker->GetComponent<ComConnect>()->RestoreConnectableIds();
  EXPECT_TRUE(locker->GetComponent<ComConnect>()->GetConnectableTo().empty());
}

TEST_F(BoardComponents, LandingPutsThePieceInFrontByItsHeight) {
  engine::RefPtr<Entity> e(MakePiece("EliminationRed"));
  e->setPosition(10, 250.7f);
  e->GetComponent<ComFall>()->OnFallFinished();
  // The height has a fraction while a z order is whole, so this also fixes how the fraction is
  // rounded.
  EXPECT_EQ(e->getLocalZOrder(), 350);
}
