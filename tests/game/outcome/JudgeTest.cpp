// The judge's verdicts, wave checks and the content rule for levels that
// ask for nothing.
#include <gtest/gtest.h>

#include "OutcomeFixture.h"
#include "board/LyrStage.h"
#include "data/CiLevel.h"

namespace {

using outcometest::MakeEntity;
using outcometest::OutcomeTest;

// One row of the verdict table; targets holds the counts still owed, not those already collected.
struct JudgeCase {
  const char* name;
  std::map<std::string, int> targets;
  int steps;
  int expected;
};

// Targets are weighed before steps. When no count is above zero the level is won, even with no
// step left; otherwise it is lost at zero steps or fewer and goes on while steps remain. With red
// at 0 and one enemy owed at zero steps, the single open target is enough to lose.
TEST(GameJudgeRule, VerdictTable) {
  const JudgeCase cases[] = {
      {"owed, steps left", {{"EliminationRed", 3}}, 5, GameJudge::kGoesOn},
      {"owed, one step left", {{"EliminationRed", 1}}, 1, GameJudge::kGoesOn},
      {"owed, no step", {{"EliminationRed", 3}}, 0, GameJudge::kLost},
      {"owed, steps below zero", {{"EliminationRed", 3}}, -2, GameJudge::kLost},
      {"one of two owed, no step", {{"EliminationRed", 0}, {"Enemy", 1}}, 0, GameJudge::kLost},
      {"all met, no step", {{"EliminationRed", 0}, {"Enemy", 0}}, 0, GameJudge::kWon},
      {"all met, steps left", {{"EliminationRed", 0}}, 7, GameJudge::kWon},
      {"met below zero counts as met", {{"EliminationRed", -4}}, 0, GameJudge::kWon},
      {"no target at all", {}, 3, GameJudge::kWon},
  };
  for (const auto& c : cases) EXPECT_EQ(GameJudge::Judge(c.targets, c.steps), c.expected) << c.name;
}

// One judge is asked three times while the state changes under it. A remembered loss must not
// stick: the next call judges afresh and replaces it with a win.
TEST(GameJudgeRule, JudgesTheLevelStateItIsGivenAndRemembers) {
  GameState level;  // a value: no singleton
  level.Targets = {{"EliminationRed", 10}, {"Enemy", 1}};
  level.StepsLeft = 3;
  GameJudge judge;
  EXPECT_EQ(judge.Judge(level), GameJudge::kGoesOn);
  level.StepsLeft = 0;
  EXPECT_EQ(judge.Judge(level), GameJudge::kLost);
  EXPECT_EQ(judge.GetLastResult(), GameJudge::kLost);
  // The enemy dies in the round that spent the last step: won.
  level.Targets = {{"EliminationRed", 0}, {"Enemy", 0}};
  EXPECT_EQ(judge.Judge(level), GameJudge::kWon);
  EXPECT_EQ(judge.GetLastResult(), GameJudge::kWon);
}

// Two enemies stand in wave 0 and one in wave 1, so beating the first wave must not count as
// beating them all.
TEST_F(OutcomeTest, WavesAreBeatenWhenNoEnemyHasHitPointsLeft) {
  LyrStage* stage = LyrStage::create();
  root_->addChild(stage);
  Entity* a = MakeEntity("EnemySlime", 5);
  Entity* b = MakeEntity("EnemySlime", 5);
  Entity* c = MakeEntity("EnemySlime", 5);
  stage->AddToWave(0, a);
  stage->AddToWave(0, b);
  stage->AddToWave(1, c);
  // A reference, not a copy, so it is valid only while the stage lives; the stage is removed after
  // the last check.
  const auto& waves = stage->enemyWaves;
  EXPECT_FALSE(GameJudge::IsWinWave(waves, 0));
  // One enemy at zero is not enough, because the other still has 5 hit points.
  a->GetComponent<ComLife>()->SetHp(0);
  EXPECT_FALSE(GameJudge::IsWinWave(waves, 0));
  // Hit points below zero count as dead just as zero does.
  b->GetComponent<ComLife>()->SetHp(-3);
  EXPECT_TRUE(GameJudge::IsWinWave(waves, 0));
  EXPECT_FALSE(GameJudge::IsWinAllEnemies(waves));
  EXPECT_FALSE(GameJudge::IsWinWave(waves, 1));
  c->GetComponent<ComLife>()->SetHp(0);
  EXPECT_TRUE(GameJudge::IsWinWave(waves, 1));
  EXPECT_TRUE(GameJudge::IsWinAllEnemies(waves));
  // A wave index outside the stage counts as beaten.
  EXPECT_TRUE(GameJudge::IsWinWave(waves, 2));
  EXPECT_TRUE(GameJudge::IsWinWave(waves, -1));
  stage->removeFromParent();
}

// A target counts when a non-empty name has a value above zero at the same index, and one such
// pair is enough: counts of 0 and 1 pass thanks to the second. Names without matching values must
// give false and not read past the shorter list.
TEST(GameJudgeRule, LevelsWithoutTargetsAreFound) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<int> values;
    bool expected;
  };
  const Case cases[] = {
      {"one target", {"EliminationRed"}, {10}, true},
      {"second target counts", {"EliminationRed", "Enemy"}, {0, 1}, true},
      {"no names", {}, {}, false},
      {"names without values", {"EliminationRed", "Enemy"}, {}, false},
      {"all counts zero", {"EliminationRed"}, {0}, false},
      {"empty name", {""}, {3}, false},
  };
  for (const auto& c : cases) {
    CiLevel level;
    level.TargetNames = c.names;
    level.TargetValues = c.values;
    EXPECT_EQ(GameJudge::HasTargets(level), c.expected) << c.name;
  }
}

}  // namespace
