// What the tracker counts: collected ids, targets, skill charge, carried
// loot, gold boxes, rising diamonds and dead enemies' tombstones.
#include <gtest/gtest.h>

#include "OutcomeFixture.h"
#include "board/LyrStage.h"
#include "entity/ComSkillable.h"
#include "engine/Armature.h"
#include "entity/ComCollecting.h"

namespace {

using outcometest::MakeEntity;
using outcometest::OutcomeTest;

// One entity collected once on a freshly reset level: what it carries, and what the level must
// hold afterwards.
struct CollectCase {
  const char* name;
  const char* id;
  int carriedGold;
  int carriedDiamonds;
  std::map<std::string, int> targetsAfter;
  int diamondsObtained;
  int goldObtained;
};

// The id decides the route. An "EnemySlime" pays the "Enemy" target, a diamond counts itself plus
// what it carries (1 + 3 = 4) but only one towards the target, and a gold box without gold leaves
// its target alone.
TEST_F(OutcomeTest, CollectRoutesEveryKindOfId) {
  const std::map<std::string, int> start = {
      {"EliminationRed", 2}, {"EliminationBlue", 0}, {"Diamond", 2}, {"GoldBox", 2}, {"Enemy", 2}};
  // Copies the start targets and overwrites the named ones, so a row states only what changes.
  auto with = [&](std::initializer_list<std::pair<const std::string, int>> changes) {
    std::map<std::string, int> m = start;
    for (auto& [k, v] : changes) m[k] = v;
    return m;
  };
  const CollectCase cases[] = {
      {"a colour owed", "EliminationRed", 0, 0, with({{"EliminationRed", 1}}), 0, 0},
      {"a colour already met stays at 0", "EliminationBlue", 0, 0, start, 0, 0},
      {"a colour that is no target", "EliminationGreen", 0, 0, start, 0, 0},
      {"a diamond", "Diamond", 0, 0, with({{"Diamond", 1}}), 1, 0},
      {"a diamond carrying three more", "Diamond", 0, 3, with({{"Diamond", 1}}), 4, 0},
      {"a gold box with loot", "GoldBox", 5, 0, with({{"GoldBox", 1}}), 0, 5},
      {"an empty gold box", "GoldBox", 0, 0, start, 0, 0},
      {"an enemy", "EnemySlime", 0, 0, with({{"Enemy", 1}}), 0, 0},
      {"an enemy carrying diamonds", "EnemySlime", 0, 2, with({{"Enemy", 1}}), 2, 0},
      {"an unknown id", "NoSuchThing", 0, 0, start, 0, 0},
  };
  for (const auto& c : cases) {
    GameState* level = GameState::GetInstance();
    // Every row needs a clean level and a zeroed post counter, or the totals of earlier rows would
    // add up.
    level->Reset();
    level->Targets = start;
    hudPosts = 0;
    Entity* e = MakeEntity(c.id);
    root_->addChild(e);
    auto carry = e->GetComponent<ComCarry>();
    carry->gold = c.carriedGold;
    carry->diamonds = c.carriedDiamonds;
    GameTracker::GetInstance()->Collect(e);
    // Compares the whole map, so a row also fails when Collect touches a target it should not, or
    // adds one for an id that was none.
    EXPECT_EQ(level->Targets, c.targetsAfter) << c.name;
    EXPECT_EQ(level->DiamondsObtained, c.diamondsObtained) << c.name;
    EXPECT_EQ(level->GoldObtained, c.goldObtained) << c.name;
    // Kept under the entity's own id, also for enemies, unknown ids and the empty gold box.
    // Likewise the HUD is told once in every row, even when no target moved.
    EXPECT_EQ(level->Collected[c.id], 1) << c.name;
    EXPECT_EQ(hudPosts, 1) << c.name;
    e->removeFromParent();
  }
}

// Ten owed and twelve collected: the target stops at 0 while Collected goes on to 12, since only
// the target is clamped.
TEST_F(OutcomeTest, TargetsNeverGoBelowZero) {
  GameState* level = GameState::GetInstance();
  level->Targets = {{"EliminationRed", 10}};
  Entity* e = MakeEntity("EliminationRed");
  root_->addChild(e);
  // The same entity is used each time. Ordinary pieces have no once-only rule; that belongs to
  // gold boxes, tested further down.
  for (int i = 0; i < 12; ++i) GameTracker::GetInstance()->Collect(e);
  EXPECT_EQ(level->Targets["EliminationRed"], 0);
  EXPECT_EQ(level->Collected["EliminationRed"], 12);
}

// Red, blue, red with a role that collects only red: the charge ends at 2, one per matching piece
// and none for the blue one.
TEST_F(OutcomeTest, CollectingChargesTheRolesThatCollectTheId) {
  LyrStage* stage = LyrStage::create();
  root_->addChild(stage);
  Entity* tiger = MakeEntity("PlayerRoleTiger");
  auto collecting = std::make_shared<ComCollecting>();
  collecting->entityIds = {"EliminationRed"};
  tiger->AddComponent(collecting);
  auto skill = std::make_shared<ComSkillable>();
  tiger->AddComponent(skill);
  stage->addChild(tiger);
  stage->roles["PlayerRoleTiger"] = tiger;
  for (const char* id : {"EliminationRed", "EliminationBlue", "EliminationRed"}) {
    Entity* e = MakeEntity(id);
    root_->addChild(e);
    GameTracker::GetInstance()->Collect(e);
  }
  EXPECT_EQ(skill->charge, 2);
  stage->removeFromParent();
}

// Handing out empties the carrier, and the return value says whether there was anything to give.
// That makes a second call harmless: it returns false and the level's totals stay at 50 and 2.
TEST_F(OutcomeTest, CarriedLootIsHandedOutOnce) {
  engine::Node* top = engine::create<engine::Node>();
  root_->addChild(top);
  LevelSceneNodes::SetTopContainer(top);
  Entity* enemy = MakeEntity("EnemySlime");
  root_->addChild(enemy);
  auto carry = enemy->GetComponent<ComCarry>();
  carry->gold = 50;
  carry->material1 = 2;
  GameTracker* tracker = GameTracker::GetInstance();
  EXPECT_TRUE(tracker->CbtainCarried(enemy));
  GameState* level = GameState::GetInstance();
  EXPECT_EQ(level->GoldObtained, 50);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 2);
  // Material 1 and gold were the only ones filled, but all four amounts must be zero afterwards.
  EXPECT_EQ(carry->gold + carry->diamonds + carry->material1 + carry->material2, 0);
  EXPECT_FALSE(tracker->CbtainCarried(enemy));
  EXPECT_EQ(level->GoldObtained, 50);
  EXPECT_EQ(level->GrowthMaterial1Obtained, 2);
}

// A gold box of two hit points that impacts cannot break: its first impact
// opens it; an explosion may report it again later, or first.
TEST_F(OutcomeTest, AGoldBoxCountsOncePerBoxWhateverReportsItFirst) {
  // The two ways a box gets reported: through the impact callback, or by a direct Collect as an
  // explosion would do.
  enum Step { kImpact, kCollect };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"impact, then explosion", {kImpact, kCollect}},
      {"explosion, then impact", {kCollect, kImpact}},
      {"impacted twice, collected twice", {kImpact, kImpact, kCollect, kCollect}},
  };
  for (const auto& c : cases) {
    GameState* level = GameState::GetInstance();
    level->Reset();
    // Two are owed although there is one box. With a target of 1 a double count would be hidden,
    // because targets stop at 0; here it would show as 0 instead of 1.
    level->Targets = {{"GoldBox", 2}};
    Entity* box = Place("GoldBox", 2, 2, 2);
    auto life = box->GetComponent<ComLife>();
    // Together these lines make an impact take a hit point, keep impacts from killing the box, and
    // pass each impact on to the tracker. From 2 points the first impact leaves 1, the point at
    // which an impact collects the box.
    life->hurtByImpact = true;
    auto impact = box->GetComponent<ComImpact>();
    impact->SetCanDie(false);
    impact->impactedCallback = FactoryHooks::ForwardEntityImpacted();
    box->GetComponent<ComCarry>()->gold = 30;
    // The last row reports the same box four times, twice each way, and still expects one count
    // and 30 gold.
    for (Step s : c.steps) {
      if (s == kImpact) impact->OnImpacted();
      else GameTracker::GetInstance()->Collect(box);
    }
    EXPECT_EQ(level->Targets["GoldBox"], 1) << c.name;
    EXPECT_EQ(level->Collected["GoldBox"], 1) << c.name;
    EXPECT_EQ(level->GoldObtained, 30) << c.name;
    // Frees cell (2,2), where the next row places its own box.
    box->GetComponent<ComCellAssociation>()->DisassociateCoord();
    box->removeFromParent();
  }
}

// Entities are pooled, so the same object comes back as a new box. The once-per-box mark must not
// outlive the level: after Restore and BeginLevel the box counts again, taking the target from 2
// to 1 to 0.
TEST_F(OutcomeTest, AGoldBoxReusedInTheNextLevelCountsAgain) {
  GameState* level = GameState::GetInstance();
  level->Targets = {{"GoldBox", 2}};
  Entity* box = Place("GoldBox", 1, 1, 2);
  box->GetComponent<ComCarry>()->gold = 10;
  GameTracker::GetInstance()->Collect(box);
  EntityCache::GetInstance()->Restore(box);
  GameTracker::GetInstance()->BeginLevel();
  // Filled again because the first collection handed the gold out, and a box without gold does not
  // count towards the target.
  box->GetComponent<ComCarry>()->gold = 10;
  GameTracker::GetInstance()->Collect(box);
  EXPECT_EQ(level->Targets["GoldBox"], 0);
  EXPECT_EQ(level->Collected["GoldBox"], 2);
}

// An impact on a box with points to spare only hurts it. With three points the first impact
// changes no target; the second reaches one point and collects.
TEST_F(OutcomeTest, AnImpactCollectsAGoldBoxOnlyAtOneHitPoint) {
  GameState* level = GameState::GetInstance();
  level->Targets = {{"GoldBox", 1}};
  Entity* box = Place("GoldBox", 1, 1, 3);
  box->GetComponent<ComCarry>()->gold = 10;
  auto life = box->GetComponent<ComLife>();
  life->hurtByImpact = true;
  auto impact = box->GetComponent<ComImpact>();
  impact->impactedCallback = FactoryHooks::ForwardEntityImpacted();
  impact->SetCanDie(false);
  impact->OnImpacted();  // 3 -> 2
  EXPECT_EQ(level->Targets["GoldBox"], 1);
  impact->OnImpacted();  // 2 -> 1
  EXPECT_EQ(level->Targets["GoldBox"], 0);
  box->GetComponent<ComCellAssociation>()->DisassociateCoord();
}

// Both pieces die through the same hook, but only the diamond's death is called off. Its cell must
// be free at once all the same, so that other pieces can move in while the diamond is still on
// screen.
TEST_F(OutcomeTest, ADyingDiamondRisesInsteadOfBeingRemoved) {
  Entity* diamond = Place("Diamond", 3, 3);
  Entity* red = Place("EliminationRed", 4, 3);
  for (Entity* e : {diamond, red}) e->GetComponent<ComLife>()->dyingCallback = FactoryHooks::ForwardEntityDying();
  diamond->GetComponent<ComLife>()->OnDying();
  red->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(Count("1010"), 2);
  // The hook turned the death down, so the life component must not stay in its dying state.
  EXPECT_FALSE(diamond->GetComponent<ComLife>()->IsDying());
  EXPECT_EQ(MapData::GetInstance()->GetCell(3, 3)->occupant, nullptr);
  EXPECT_NE(diamond->getParent(), root_) << "the diamond moved into its rising container";
  EXPECT_NE(diamond->getParent(), nullptr);
  EXPECT_EQ(red->getParent(), nullptr);
  // Lets the rise run on before the fixture is taken down.
  Seconds(1.5f);
}

// The death does three things at once: it pays the target, hands out the carried diamonds and
// places a tombstone that stays hidden until its delay is over. The loot and count checks
// therefore run before any time passes.
TEST_F(OutcomeTest, ADeadEnemyHandsOutItsLootCountsAndLeavesATombstone) {
  // Without this animation data the tombstone has nothing to play, so the test stops here if the
  // file does not load.
  ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(std::string(QM_FIXTURES_DIR) +
                                                                             "/outcome/tombstone.armature.xml"));
  // Shortened to half a second: hidden after 0.3 s, visible after 0.6 s, which is where the two
  // waits below land.
  Singleton<CfgGeneral>::GetInstance()->TombstoneDelayShow = 0.5f;
  GameState* level = GameState::GetInstance();
  level->Targets = {{"Enemy", 1}};
  LyrStage* stage = LyrStage::create();
  root_->addChild(stage);
  stage->middleNode = engine::create<engine::Node>();
  stage->addChild(stage->middleNode);
  Entity* enemy = MakeEntity("EnemySlime", 3);
  enemy->setPosition(engine::Vec2(300.f, 400.f));
  stage->middleNode->addChild(enemy);
  enemy->GetComponent<ComCarry>()->diamonds = 3;
  enemy->GetComponent<ComLife>()->dyingCallback = FactoryHooks::ForwardEnemyDying();
  // Five damage against three hit points: the surplus must not matter.
  enemy->GetComponent<ComLife>()->TakeDamage(5);

  EXPECT_EQ(level->Targets["Enemy"], 0);
  EXPECT_EQ(level->DiamondsObtained, 3);
  EXPECT_EQ(enemy->GetComponent<ComCarry>()->diamonds, 0);
  engine::Armature* tombstone = nullptr;
  // The tombstone joins the enemy's own parent, among other nodes, so it is picked out by type.
  for (engine::Node* n : stage->middleNode->getChildren()) {
    if (auto* a = dynamic_cast<engine::Armature*>(n)) tombstone = a;
  }
  ASSERT_NE(tombstone, nullptr);
  EXPECT_FALSE(tombstone->isVisible());
  // One unit above the enemy's 400. The z order is that height negated, so a tombstone higher up
  // gets a lower order.
  EXPECT_EQ(tombstone->getPosition(), engine::Vec2(300.f, 401.f));
  EXPECT_EQ(tombstone->getLocalZOrder(), -401);
  Seconds(0.3f);
  EXPECT_FALSE(tombstone->isVisible());
  Seconds(0.3f);
  EXPECT_TRUE(tombstone->isVisible());
  EXPECT_EQ(tombstone->getAnimation()->getCurrentMovementID(), "ShowTombstone");
  stage->removeFromParent();
  // The armature manager is shared by the whole process; clearing it keeps this test's data out of
  // later ones.
  engine::ArmatureDataManager::getInstance()->clear();
}

}  // namespace
