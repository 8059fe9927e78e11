/*
 * Checks how an attack's damage travels along the enemies and how widely the random offset of
 * remote attacks spreads. Damage beyond an enemy's life goes on to the next living one, into the
 * next wave too, until it is used up or an enemy resists the colour. Each row builds its enemies
 * on a cleared stage, runs PassAttack once and compares popups, remaining life and sounds.
 */
#include <string>
#include <vector>

#include "StageFixture.h"
#include "combat/CtrlAttackRemote.h"
#include "combat/PassAttack.h"
#include "engine/Label.h"

namespace {
std::vector<std::string> Popups(LyrStage* stage) {
  std::vector<std::string> texts;
  for (engine::Node* n : stage->popupNode->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(n)) texts.push_back(label->getString());
  }
  return texts;
}
}  // namespace

class AttackPass : public StageTest {};

TEST_F(AttackPass, DamagePassesOnFromKilledEnemiesAndStopsAtResistance) {
  struct Foe {
    int hp;
    std::vector<std::string> resists;
    int wave;
  };
  struct Case {
    const char* what;
    std::string color;  // the attacker's
    int value;
    std::vector<Foe> enemies;
    std::vector<std::string> popups;
    std::vector<int> hpAfter;
    bool resisted;
  };
  // A popup shows the whole value that hits, not the life lost: 150 against 100 life shows -150,
  // leaves -50 and passes on 50, which takes the next enemy from 80 to 30.
  const std::vector<Case> cases = {
      {"overkill passes on", "Red", 150, {{100, {}, 0}, {80, {}, 0}}, {"-150", "-50"}, {-50, 30}, false},
      {"exact kill stops", "Red", 100, {{100, {}, 0}, {80, {}, 0}}, {"-100"}, {0, 80}, false},
      {"into the next wave", "Red", 120, {{100, {}, 0}, {80, {}, 1}}, {"-120", "-20"}, {-20, 60}, false},
      {"the dead are skipped", "Red", 30, {{0, {}, 0}, {80, {}, 0}}, {"-30"}, {0, 50}, false},
      {"resisted: nothing at all", "Red", 50, {{100, {"Red"}, 0}, {80, {}, 0}}, {}, {100, 80}, true},
      {"resistance stops the overflow", "Red", 150, {{100, {}, 0}, {80, {"Red"}, 0}}, {"-150"}, {-50, 80}, true},
      {"another colour is not resisted", "Blue", 50, {{100, {"Red"}, 0}}, {"-50"}, {50}, false},
  };
  for (const Case& c : cases) {
    // The rows share one stage, so the enemies, popups and sounds of the row before have to go
    // first or they would count again.
    stage->ReleaseRecords();
    stage->middleNode->removeAllChildren();
    stage->popupNode->removeAllChildren();
    sounds.clear();
    std::vector<Entity*> enemies;
    for (const Foe& e : c.enemies) {
      enemies.push_back(Enemy(static_cast<size_t>(e.wave), e.hp > 0 ? e.hp : 1, e.resists));
      if (e.hp <= 0) enemies.back()->GetComponent<ComLife>()->SetHp(0);
    }
    Entity attacker;
    auto data = std::make_shared<ComAdditionalData>();
    data->texts["Color"] = c.color;
    attacker.AddComponent(data);
    PassAttack::Run(&attacker, c.value);
    EXPECT_EQ(Popups(stage), c.popups) << c.what;
    for (size_t i = 0; i < enemies.size(); ++i) {
      EXPECT_EQ(enemies[i]->GetComponent<ComLife>()->GetHp(), c.hpAfter[i]) << c.what << ", enemy " << i;
    }
    EXPECT_EQ(sounds == std::vector<std::string>{"EnemyAttackResistanceHit"}, c.resisted) << c.what;
  }
}

TEST(AttackScatter, RandomOffsetCoversHalfTheRangeEachSide) {
  // The fixed seed makes the 2000 draws the same on every run.
  CosmeticRandom::Seed(3);
  int low = 1000, high = -1000;
  for (int i = 0; i < 2000; ++i) {
    int s = CtrlAttackRemote::Scatter(40.f);
    low = std::min(low, s);
    high = std::max(high, s);
  }
  // A range of 40 gives whole numbers from -20 up to but not including 20; a range below 1 leaves
  // just 0.
  EXPECT_EQ(low, -20);
  EXPECT_EQ(high, 19);
  EXPECT_EQ(CtrlAttackRemote::Scatter(0.f), 0);
  EXPECT_EQ(CtrlAttackRemote::Scatter(0.6f), 0);
  CosmeticRandom::Reset();
}
