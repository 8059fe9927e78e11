// How many pieces of a target's kind a level can ever show, as the content
// check counts them: the rules on hand-made supplies, then the counts taken
// from small boards (tests/fixtures/targets) built the way the level scene
// builds them, on the stage of sample level "1".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/LevelCheck.h"
#include "board/TargetSupply.h"
#include "data/TableLevel.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"

namespace {

constexpr long kEndless = TargetSupply::kUnbounded;

TEST(TargetSupplyRules, CountsWhatTheBoardHoldsAndWhatTheRulesBring) {
  LevelSupply closed;  // no emission cell: nothing falls in
  closed.onBoard = {{"EliminationRed", 4}, {"Rock", 3}, {"GoldBox", 2}, {"TransformBlue", 1}, {"Expansionist", 1}};
  closed.carrying = {{"GoldBox", 1}};
  closed.drawnCells = {{"EliminationRed", "EliminationGreen"}, {"EliminationGreen"}};
  closed.enemies = 3;
  closed.eruptedIds = {"Locker"};
  closed.enemyThrows = {"Cushion", "GoldBox"};  // its gold boxes carry nothing
  closed.roleThrows = {"SkillTigerClaw"};
  struct Case {
    const char* target;
    long max;
  };
  const Case cases[] = {
      {"EliminationRed", 5},          // four placed, one cell may draw red
      {"EliminationGreen", 2},        // only drawn
      {"EliminationYellow", 0},       // nowhere
      {"EliminationBlue", kEndless},  // a blue transformer recolours pieces each time
      {"Rock", 3},
      {"GoldBox", 1},                 // only the one that carries something counts
      {"Locker", kEndless},           // erupted
      {"Cushion", kEndless},          // thrown by an enemy
      {"Expansionist", kEndless},     // each spread makes one more
      {"SkillTigerClaw", kEndless},   // a hero's skill piece
      {"Diamond", 0},
      {"Enemy", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetSupply::Max(closed, c.target), c.max) << c.target;

  LevelSupply open = closed;
  open.emissionCells = 2;
  open.refillWeights = {10, 0, 0, 5, 0};
  EXPECT_EQ(TargetSupply::Max(open, "EliminationRed"), kEndless);
  EXPECT_EQ(TargetSupply::Max(open, "EliminationYellow"), kEndless);
  EXPECT_EQ(TargetSupply::Max(open, "EliminationGreen"), 2) << "a weight of 0 never refills";
  EXPECT_EQ(TargetSupply::Max(open, "EliminationPurple"), 0);
  EXPECT_EQ(TargetSupply::Max(open, "Diamond"), 0) << "diamonds fall in only for a diamond target";
  open.diamondTarget = true;
  EXPECT_EQ(TargetSupply::Max(open, "Diamond"), kEndless);
  open.refillWeights = {};  // no weights: the refill picks any colour
  EXPECT_EQ(TargetSupply::Max(open, "EliminationPurple"), kEndless);
  open.enemyThrowsCarrying = {"GoldBox"};
  EXPECT_EQ(TargetSupply::Max(open, "GoldBox"), kEndless) << "thrown gold boxes with items in them count";
}

TEST(TargetSupplyRules, SaysWhyATargetCannotBeMet) {
  LevelSupply s;
  s.onBoard = {{"Rock", 3}, {"GoldBox", 2}};
  s.enemies = 2;
  struct Case {
    const char* target;
    int count;
    const char* problem;  // empty: the target can be met
  };
  const Case cases[] = {
      {"Rock", 3, ""},
      {"Rock", 0, ""},  // asks for nothing
      {"Rock", 4, "target \"Rock\" asks for 4, but at most 3 can ever appear (pieces on the board; nothing in the level brings more)"},
      {"Cushion", 1, "target \"Cushion\" asks for 1, but the board holds no Cushion and nothing in the level brings one"},
      {"GoldBox", 1, "target \"GoldBox\" asks for 1, but none of the board's gold boxes carries anything, and only those count"},
      {"Enemy", 2, ""},
      {"Enemy", 5, "target \"Enemy\" asks for 5, but the stage holds only 2 enemies"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetSupply::Problem(s, c.target, c.count), c.problem) << c.target << " " << c.count;
  s.enemies = 0;
  EXPECT_EQ(TargetSupply::Problem(s, "Enemy", 1), "target \"Enemy\" asks for 1, but the stage holds no enemy");
}

class TargetSupplyBoards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("qm_supply_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    engine::FileUtils::getInstance()->addSearchPath(QM_FIXTURES_DIR);
    LevelCheck::Prepare();
    EXPECT_TRUE(ready_) << error;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  // The board `board` with the stage of level "1", refilled by `weights`.
  static LevelCheckResult Build(const std::string& board, std::vector<int> weights,
                                std::vector<std::string> targets = {"Enemy"}) {
    const CiLevel* sample = TableLevel::GetInstance()->Find("1");
    EXPECT_NE(sample, nullptr);
    if (sample == nullptr) return {};
    CiLevel level = *sample;
    level.Id = "Supply" + board;
    level.MapFileName = std::string(QM_FIXTURES_DIR) + "/targets/" + board + ".tmx";
    level.EliminationAppearingProbabilities = std::move(weights);
    level.TargetNames = targets;
    level.TargetValues = std::vector<int>(targets.size(), 1);
    (*TableLevel::GetInstance())[level.Id] = level;
    engine::LogCapture quiet;
    LevelCheckResult r = LevelCheck::Build(level.Id);
    TableLevel::GetInstance()->erase(level.Id);
    EXPECT_TRUE(r.built) << board;
    return r;
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};

TEST_F(TargetSupplyBoards, CountsPiecesCushionsHeldPiecesAndCarriers) {
  ASSERT_TRUE(ready_);
  const std::vector<int> red{100, 0, 0, 0, 0};
  // Three drawn red cells under a red-only refill; one cushion on the surface.
  LevelCheckResult cushion = Build("cushion", red);
  EXPECT_EQ(TargetSupply::Max(cushion.supply, "Cushion"), 1);
  EXPECT_EQ(TargetSupply::Max(cushion.supply, "EliminationRed"), kEndless);
  EXPECT_EQ(TargetSupply::Max(cushion.supply, "EliminationGreen"), 0);
  EXPECT_NE(TargetSupply::Problem(cushion.supply, "EliminationGreen", 1).find("holds no EliminationGreen"),
            std::string::npos);
  EXPECT_EQ(TargetSupply::Max(cushion.supply, "Enemy"), cushion.enemies);
  EXPECT_GT(cushion.enemies, 0);
  // With a green refill the drawn cells still only ever hold red.
  LevelCheckResult green = Build("cushion", {0, 100, 0, 0, 0});
  EXPECT_EQ(TargetSupply::Max(green.supply, "EliminationRed"), 3);
  EXPECT_EQ(TargetSupply::Max(green.supply, "EliminationGreen"), kEndless);

  // A locker over a drawn piece: the locker counts, and so does what it may hold.
  LevelCheckResult locker = Build("locker", red);
  EXPECT_EQ(TargetSupply::Max(locker.supply, "Locker"), 1);
  EXPECT_EQ(TargetSupply::Max(locker.supply, "Rock"), 0);

  LevelCheckResult box = Build("gold_box", red);  // its box carries gold and a diamond
  EXPECT_EQ(TargetSupply::Max(box.supply, "GoldBox"), 1);
  EXPECT_NE(TargetSupply::Problem(box.supply, "GoldBox", 2).find("at most 1"), std::string::npos);

  LevelCheckResult rock = Build("rock", red);
  EXPECT_EQ(TargetSupply::Max(rock.supply, "Rock"), 1);
}

TEST_F(TargetSupplyBoards, CountsWhatMechanismsAndTheDiamondRefillBring) {
  ASSERT_TRUE(ready_);
  const std::vector<int> red{100, 0, 0, 0, 0};
  LevelCheckResult eruptor = Build("eruptor", red);  // throws rocks
  EXPECT_EQ(TargetSupply::Max(eruptor.supply, "EruptorVolcano"), 1);
  EXPECT_EQ(TargetSupply::Max(eruptor.supply, "Rock"), kEndless);

  LevelCheckResult expansionist = Build("expansionist", red);
  EXPECT_EQ(TargetSupply::Max(expansionist.supply, "Expansionist"), kEndless);

  // One diamond on the board; the refill drops more only for a diamond target.
  EXPECT_EQ(TargetSupply::Max(Build("diamond", red).supply, "Diamond"), 1);
  EXPECT_EQ(TargetSupply::Max(Build("diamond", red, {"Diamond", "Enemy"}).supply, "Diamond"), kEndless);
}

}  // namespace
