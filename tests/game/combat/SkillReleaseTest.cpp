// The skill phase: how many throws a role's charge makes, when an enemy's
// round counter fires, and that both release controllers finish exactly
// once - also when nothing is thrown or a throw fails while others fly.
#include <memory>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "board/ExplosionScope.h"
#include "entity/MapData.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "combat/CtrlSkillPrompt.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "combat/CtrPlayerRoleReleaseSkill.h"
#include "combat/CtrlReleaseSkillEnemy.h"
#include "common/PlayStats.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComForms.h"
#include "entity/ComSkillCarry.h"
#include "entity/EntityCache.h"
#include "entity/GameEntityFind.h"

namespace {
// Builds the pieces the tests place as well as the entities the cache hands out, so both have the
// same components. The single hit point matters later: a thrown skill that shows another value
// must have received it from the thrower.
Entity* MakeBoardEntity(const std::string& id) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto life = std::make_shared<ComLife>();
  life->SetHp(1);
  e->AddComponent(life);
  e->AddComponent(std::make_shared<ComAdditionalData>());
  e->AddComponent(std::make_shared<ComForms>());
  e->AddComponent(std::make_shared<ComEliminationProperty>());
  e->AddComponent(std::make_shared<ComCarry>());
  // Only a "Locker" can hold another entity. SetUp lists the same id as an attachment, and the two
  // must agree for the wrapping test.
  if (id == "Locker") e->AddComponent(std::make_shared<ComContainable>());
  return e;
}

class SkillRelease : public StageTest {
 protected:
  void SetUp() override {
    // Has to come first, since the board below is added to the scene that the base class sets up.
    StageTest::SetUp();
    PlayStats::Get().Reset();
    CfgGeneral* general = Singleton<CfgGeneral>::GetInstance();
    // The configuration is a singleton that outlives the test, so the id lists are kept here and
    // put back in TearDown.
    savedIds = general->EliminationIds;
    savedAttachments = general->AttachmentIds;
    general->EliminationIds = {"EliminationRed", "EliminationGreen"};
    general->AttachmentIds = {"Locker"};
    // Without this factory the cache would not build thrown skills the way the tests expect, with
    // the components of MakeBoardEntity.
    EntityCache::GetInstance()->SetFactory([](const std::string& id) { return MakeBoardEntity(id); });
    board = engine::create<engine::Node>();
    scene->addChild(board);
    // A board of 3 by 3 cells; tests that need another size reset it again before they place their
    // pieces.
    MapData::GetInstance()->Reset(3, 3);
  }
  void TearDown() override {
    board->removeAllChildren();
    MapData::GetInstance()->Reset(0, 0);
    EntityCache::GetInstance()->Clear();
    // The factory is taken out again so that it does not reach later tests, and the base TearDown
    // runs once everything set up here has been undone.
    EntityCache::GetInstance()->SetFactory(nullptr);
    CfgGeneral* general = Singleton<CfgGeneral>::GetInstance();
    general->EliminationIds = savedIds;
    general->AttachmentIds = savedAttachments;
    StageTest::TearDown();
  }
  // Places a piece both on the screen and in the map, which are separate steps. Row 0 is the top
  // row: cell (0, 0) lies at (100, 600) and cell (2, 1) at (260, 520).
  Entity* Piece(const std::string& id, float x, float y) {
    Entity* e = MakeBoardEntity(id);
    e->setPosition(engine::Vec2(100.f + 80.f * x, 600.f - 80.f * y));
    board->addChild(e);
    e->GetComponent<ComCellAssociation>()->AssociateCoord({x, y});
    return e;
  }
  // The same fields serve both sides. For a role, need is the charge one throw costs; for an enemy
  // it is the number of phases between throws, and count is how many it throws then. The returned
  // pointer is not an owner: the thrower keeps the component alive.
  ComSkillable* GiveSkill(Entity* thrower, const std::string& skillId, int charge, int need, int count = 1) {
    auto skill = std::make_shared<ComSkillable>();
    skill->skillEntityId = skillId;
    skill->charge = charge;
    skill->need = need;
    skill->releaseCount = count;
    thrower->AddComponent(skill);
    return skill.get();
  }
  int OnGround(const std::string& id) {
    std::vector<Entity*> found;
    GameEntityFind::FindEntitiesOnGround(id, found);
    return static_cast<int>(found.size());
  }

  engine::Node* board = nullptr;
  std::unordered_set<std::string> savedIds, savedAttachments;
};
}  // namespace

// TakeReleases changes the charge it is given: 23 with a need of 10 makes 2 throws and leaves 3. A
// need of 0 makes none and leaves the charge alone, so there is no division by zero.
TEST(SkillCounts, ARoleThrowsOncePerFullNeedAndKeepsTheRest) {
  struct Case {
    int charge, need, throws, left;
  } cases[] = {{23, 10, 2, 3}, {9, 10, 0, 9}, {10, 10, 1, 0}, {0, 10, 0, 0}, {5, 0, 0, 5}};
  for (const Case& c : cases) {
    int charge = c.charge;
    EXPECT_EQ(CtrPlayerRoleReleaseSkill::TakeReleases(charge, c.need), c.throws) << c.charge << "/" << c.need;
    EXPECT_EQ(charge, c.left) << c.charge << "/" << c.need;
  }
}

// The caller owns the counter and passes the same one in every phase. An interval of 3 fires in
// phases 3 and 6, and 0 behaves like 1 and fires every time.
TEST(SkillCounts, AnEnemyFiresOnEveryIntervalthPhase) {
  struct Case {
    int interval;
    std::vector<int> phases;
  } cases[] = {{0, {1, 2, 3, 4, 5, 6}}, {1, {1, 2, 3, 4, 5, 6}}, {2, {2, 4, 6}}, {3, {3, 6}}};
  for (const Case& c : cases) {
    int counter = 0;
    std::vector<int> fired;
    for (int phase = 1; phase <= 6; ++phase) {
      if (CtrlReleaseSkillEnemy::Tick(counter, c.interval)) fired.push_back(phase);
    }
    EXPECT_EQ(fired, c.phases) << "interval " << c.interval;
  }
}

// Row 0 holds only a rock, so the two throws go to row 1 and take its two pieces, one each. The
// red piece in row 2 must stay untouched.
TEST_F(SkillRelease, ARoleThrowsTwoSkillsOntoTheTopColouredRowAndFinishesOnceBothLanded) {
  Entity* role = Role("PlayerRoleTiger", "Red", 10);
  ComSkillable* skill = GiveSkill(role, "SkillTiger", 23, 10);
  skill->skillFormNames = {"Cross"};
  skill->additionalAttackValue = 7;
  Piece("Rock", 0, 0);
  Piece("EliminationRed", 0, 1);
  Piece("EliminationGreen", 1, 1);
  Piece("EliminationRed", 0, 2);
  CtrPlayerRoleReleaseSkill* ctrl = CtrPlayerRoleReleaseSkill::create();
  scene->addChild(ctrl);
  int finished = 0;
  ctrl->OnFinished = [&](void* sender, void* data) {
    ++finished;
    EXPECT_EQ(sender, ctrl);
    EXPECT_EQ(data, nullptr);
  };
  ctrl->Start();
  // The charge is spent when the throws start, not when they land: 23 - 2 * 10 leaves 3.
  EXPECT_EQ(skill->charge, 3);
  EXPECT_EQ(finished, 0) << "the throws are in the air";
  EXPECT_EQ(PlayStats::Get().roleSkillThrows, 2);
  // Two seconds are enough for both throws to land, and the callback may still have come only
  // once.
  Frames(120);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(OnGround("SkillTiger"), 2);
  Entity* a = MapData::GetInstance()->GetCell(0, 1)->occupant;
  Entity* b = MapData::GetInstance()->GetCell(1, 1)->occupant;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetConfigId(), "SkillTiger") << "row 1 is the first row with coloured pieces";
  EXPECT_EQ(b->GetConfigId(), "SkillTiger");
  // The landed skill carries what its thrower had: the forms, the colour of the role and the
  // additional attack.
  EXPECT_EQ(a->GetComponent<ComForms>()->formNames, std::vector<std::string>{"Cross"});
  EXPECT_EQ(a->GetComponent<ComAdditionalData>()->GetText("Color"), "Red");
  EXPECT_EQ(a->GetComponent<ComAdditionalData>()->GetText("Skill"), "True");
  EXPECT_EQ(a->GetComponent<ComEliminationProperty>()->additionalAttack, 7);
  EXPECT_EQ(a->getParent(), board) << "a landed skill stands with the pieces";
  EXPECT_EQ(MapData::GetInstance()->GetCell(0, 2)->occupant->GetConfigId(), "EliminationRed");
}

TEST_F(SkillRelease, FailedRoleThrowsWhileAnotherFliesFinishOnceAfterItLands) {
  Entity* role = Role("PlayerRoleTiger", "Red", 10);
  // 30 / 10 asks for three throws, but there is a single coloured piece to aim at. One flies and
  // two fail at once, and those failures must not end the phase early.
  GiveSkill(role, "SkillTiger", 30, 10);
  Piece("EliminationRed", 1, 1);
  CtrPlayerRoleReleaseSkill* ctrl = CtrPlayerRoleReleaseSkill::create();
  scene->addChild(ctrl);
  int finished = 0;
  ctrl->OnFinished = [&](void*, void*) { ++finished; };
  ctrl->Start();
  EXPECT_EQ(finished, 0) << "one throw still flies";
  Frames(120);
  EXPECT_EQ(finished, 1);
  // Only throws that really start are counted.
  EXPECT_EQ(PlayStats::Get().roleSkillThrows, 1);

  // Nothing full, or no coloured piece left: done at once, once.
  ctrl->Start();
  EXPECT_EQ(finished, 2);
  // Now one throw is affordable again, but the coloured piece was replaced by the skill that
  // landed on it, so the controller finds no target.
  role->GetComponent<ComSkillable>()->charge = 10;
  ctrl->Start();
  EXPECT_EQ(finished, 3);
  // Gives a delayed second call the time to show up.
  Frames(10);
  EXPECT_EQ(finished, 3);
}

TEST_F(SkillRelease, AnEnemyWithoutThrowsFinishesAtOnce) {
  struct Case {
    int count, interval;
    std::string id;
  } cases[] = {{0, 0, "Rock"}, {0, 3, "Rock"}, {2, 0, ""}};
  for (const Case& c : cases) {
    // All cases share one stage, so the enemy of the previous case has to be removed before a new
    // one is added.
    GameState::GetInstance()->Reset();
    stage->ReleaseRecords();
    Entity* enemy = Enemy(0, 50);
    GiveSkill(enemy, c.id, 0, c.interval, c.count);
    Piece("EliminationRed", 1, 1);
    CtrlReleaseSkillEnemy* ctrl = CtrlReleaseSkillEnemy::create();
    scene->addChild(ctrl);
    int finished = 0;
    ctrl->OnFinished = [&](void*, void*) { ++finished; };
    // Four phases, so that the interval of 3 also comes due once. Each Start must finish before it
    // returns, which is why 4 is expected before any frame runs.
    for (int phase = 0; phase < 4; ++phase) ctrl->Start();
    EXPECT_EQ(finished, 4) << "count " << c.count << " interval " << c.interval << " id " << c.id;
    Frames(30);
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(PlayStats::Get().enemySkillThrows, 0);
    // The callback refers to the local counter of this case, so the controller must not stay in
    // the scene after it.
    ctrl->removeFromParent();
  }
}

TEST_F(SkillRelease, AnEnemyThrowCarriesItsHitPointsAndItemsAndAnAttachmentWrapsThePiece) {
  Entity* enemy = Enemy(0, 50);
  // An interval of 1 is due in the first phase, with two throws for the two coloured pieces; the
  // rock between them is no target.
  GiveSkill(enemy, "Locker", 0, 1, 2);
  // Kept as text on the enemy; it replaces the single hit point that the factory gives the locker.
  enemy->GetComponent<ComAdditionalData>()->texts["SkillEntityHp"] = "3";
  auto carry = std::make_shared<ComSkillCarry>();
  carry->gold = 20;
  enemy->AddComponent(carry);
  Entity* red = Piece("EliminationRed", 0, 0);
  Entity* green = Piece("EliminationGreen", 2, 2);
  Piece("Rock", 1, 1);
  CtrlReleaseSkillEnemy* ctrl = CtrlReleaseSkillEnemy::create();
  scene->addChild(ctrl);
  int finished = 0;
  ctrl->OnFinished = [&](void*, void*) { ++finished; };
  ctrl->Start();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(PlayStats::Get().enemySkillThrows, 2);
  Frames(120);
  EXPECT_EQ(finished, 1) << "the phase ends when both have landed";
  for (const engine::Vec2& c : {engine::Vec2(0, 0), engine::Vec2(2, 2)}) {
    Entity* locker = MapData::GetInstance()->GetCell(c.x, c.y)->occupant;
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->GetConfigId(), "Locker");
    EXPECT_EQ(locker->GetComponent<ComLife>()->GetHp(), 3);
    // Each locker carries the full 20; the gold is not divided between the two throws.
    EXPECT_EQ(locker->GetComponent<ComCarry>()->gold, 20);
    Entity* held = locker->GetComponent<ComContainable>()->GetContainedEntity();
    // Either piece is accepted in either cell; what matters is that the locker holds one of them.
    EXPECT_TRUE(held == red || held == green) << "wrapped, not destroyed";
    // Empties the locker, so that no container still holds a piece when the fixture is taken down.
    locker->GetComponent<ComContainable>()->Clear();
  }
}

TEST_F(SkillRelease, FailedEnemyThrowsWhileAnotherFliesFinishOnceAfterItLands) {
  Entity* enemy = Enemy(0, 50);
  // The interval and the count are both 3: phases 1 and 2 throw nothing, and phase 3 tries three
  // throws with one coloured piece on the board.
  GiveSkill(enemy, "Rock", 0, 3, 3);
  Piece("EliminationRed", 1, 1);
  CtrlReleaseSkillEnemy* ctrl = CtrlReleaseSkillEnemy::create();
  scene->addChild(ctrl);
  int finished = 0;
  ctrl->OnFinished = [&](void*, void*) { ++finished; };
  std::vector<int> throwsAfter;
  for (int phase = 1; phase <= 3; ++phase) {
    ctrl->Start();
    Frames(120);
    throwsAfter.push_back(PlayStats::Get().enemySkillThrows);
    // Every phase adds exactly one call, whether it had nothing to throw or had to wait for a
    // landing.
    EXPECT_EQ(finished, phase);
  }
  EXPECT_EQ(throwsAfter, (std::vector<int>{0, 0, 1})) << "the third phase throws one, the other two fail";
  // The rock is not listed as an attachment, so it takes the cell itself instead of wrapping the
  // piece.
  EXPECT_EQ(MapData::GetInstance()->GetCell(1, 1)->occupant->GetConfigId(), "Rock");
}

// The preview adds the pieces to be collected to the charge a role already has. Both roles start
// with 2 of 10, and only the expected cover may move, not the real charge.
TEST_F(SkillRelease, ThePromptCountsTheConnectedPiecesAndWhatTheirBombsWillHit) {
  std::vector<std::shared_ptr<ComSkillPrompt>> prompts;
  for (auto [id, colour] : {std::pair{"PlayerRoleTiger", "Red"}, std::pair{"PlayerRoleFrog", "Green"}}) {
    Entity* role = Role(id, colour, 10);
    GiveSkill(role, "", 2, 10);
    auto prompt = std::make_shared<ComSkillPrompt>();
    role->AddComponent(prompt);
    prompt->SetIconSprite(engine::Sprite::create());
    prompts.push_back(prompt);
  }
  // Reset before the pieces are placed; the row of four needs more than the three columns from
  // SetUp.
  MapData::GetInstance()->Reset(6, 3);
  std::vector<Entity*> row;
  for (int x = 0; x < 4; ++x) row.push_back(Piece("EliminationRed", float(x), 0));
  Piece("EliminationRed", 0, 1);
  Piece("EliminationRed", 1, 1);
  Piece("EliminationGreen", 2, 1);
  CtrlSkillPrompt preview;
  int asked = 0;
  // Stands in for the explosion rules. It is asked again with each Push and reports a bomb only
  // when four cells are connected.
  preview.SetScopeSource([&](const std::vector<engine::Vec2>& cells) {
    ++asked;
    // The last connected piece is a bomb reaching the row below and the
    // connection's own first cell (counted once).
    return cells.size() == 4 ? std::vector<engine::Vec2>{{0, 1}, {1, 1}, {0, 0}} : std::vector<engine::Vec2>{};
  });
  auto expected = [](ComSkillPrompt* p) { return p->GetExpectedCover()->getPercentage(); };
  for (Entity* p : row) preview.Push(p);
  EXPECT_EQ(asked, 4);
  // Four connected reds and two more from the bomb make 6, since cell (0, 0) is already part of
  // the connection. With the charge of 2 the cover stands for 8 of 10.
  EXPECT_FLOAT_EQ(expected(prompts[0].get()), ComSkillPrompt::CoverPercent(2 + 6, 10));
  EXPECT_FLOAT_EQ(prompts[0]->GetChargeCover()->getPercentage(), ComSkillPrompt::CoverPercent(2, 10));
  EXPECT_EQ(prompts[0]->GetProgress(), 2);
  // Taking back the last piece also takes back its bomb, so three reds remain and the cover stands
  // for 5 of 10.
  preview.Pop();
  EXPECT_FLOAT_EQ(expected(prompts[0].get()), ComSkillPrompt::CoverPercent(2 + 3, 10));
  preview.Clear();
  preview.HideAll();
}

TEST_F(SkillRelease, EachRoleGainsOneChargePerPieceItCollectsAndRolesGainingNothingAreLeftOut) {
  Entity* tiger = Role("PlayerRoleTiger", "Red", 10);
  Entity* frog = Role("PlayerRoleFrog", "Green", 10);
  Entity* owl = Role("PlayerRoleOwl", "Blue", 10);
  // A piece can count for more than one role: the owl gets 2 blues and 3 reds, while the tiger
  // still gets the same 3 reds.
  owl->FindComponent<ComCollecting>()->entityIds.insert("EliminationRed");  // takes reds as well
  Role("PlayerRoleBat", "Purple", 10);
  std::vector<Entity*> pieces;
  for (const char* id : {"EliminationRed", "EliminationBlue", "EliminationRed", "Rock", "EliminationRed",
                         "EliminationBlue", "EliminationYellow"})
    pieces.push_back(MakeBoardEntity(id));
  // The stage's roles by id: owl, tiger (the frog and the bat gain nothing).
  using Gains = std::vector<std::pair<Entity*, int>>;
  EXPECT_EQ(CtrlSkillPrompt::ExpectedGains(pieces), (Gains{{owl, 5}, {tiger, 3}}));
  EXPECT_EQ(CtrlSkillPrompt::ExpectedGains({}), Gains{});
  pieces.push_back(MakeBoardEntity("EliminationGreen"));
  // One green piece brings the frog into the list, at its place by id and not at the end.
  EXPECT_EQ(CtrlSkillPrompt::ExpectedGains(pieces), (Gains{{frog, 1}, {owl, 5}, {tiger, 3}}));
}

TEST_F(SkillRelease, ARoleThrowAimsAtTheFirstColouredRowAnExplosionCanReach) {
  const int first = ExplosionScope::kFirstExplodingRow;
  // Tall enough for row first + 1, the last one, where the green piece goes. The red piece is
  // higher up and would win if the search simply began at the top.
  MapData::GetInstance()->Reset(2, first + 2);
  Piece("EliminationRed", 0, static_cast<float>(first - 1));  // above the rows explosions reach
  Entity* reachable = Piece("EliminationGreen", 1, static_cast<float>(first + 1));
  EXPECT_EQ(CtrPlayerRoleReleaseSkill::ChooseTarget(), reachable);

  // A board with nothing coloured in those rows still gets a target.
  MapData::GetInstance()->Reset(2, 3);
  board->removeAllChildren();
  // The only piece left, on a board of just three rows, so the choice has to fall back to it.
  Entity* only = Piece("EliminationRed", 1, 2);
  EXPECT_EQ(CtrPlayerRoleReleaseSkill::ChooseTarget(), only);
}
