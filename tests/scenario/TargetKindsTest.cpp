// Every kind of target a level may name is collected somewhere: for each,
// a small board (tests/fixtures/targets, made by tools/make_level_maps.py)
// holds what is to be collected among pieces of one colour, on the stage of
// sample level "1", and the bot plays until the level is won.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/GameState.h"
#include "data/TableLevel.h"
#include "engine/Log.h"
#include "engine/FileUtils.h"
#include "gameplay/RoundSimulator.h"

namespace {

struct Case {
  const char* target;  // what the level asks for, once
  const char* board;   // fixture board
  const char* weights;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.target; }

class TargetKinds : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("qm_targets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    // The fixture boards live beside the tests, outside the content folder.
    engine::FileUtils::getInstance()->addSearchPath(QM_FIXTURES_DIR);
    EXPECT_TRUE(ready_) << error;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  static std::vector<int> Weights(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    while (at <= text.size()) {
      size_t comma = text.find(',', at);
      out.push_back(std::stoi(text.substr(at, comma - at)));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    return out;
  }

  // Plays the case's fixture board on sample level "1"'s stage as level
  // `prefix`+target with `steps` steps and one unit of the target to take.
  static SimRunResult Play(const Case& c, const std::string& prefix, int steps) {
    const CiLevel* sample = TableLevel::GetInstance()->Find("1");
    if (sample == nullptr) {
      ADD_FAILURE() << "no sample level 1";
      return {};
    }
    CiLevel level = *sample;  // its stage, with the fixture board
    level.Id = prefix + c.target;
    level.MapFileName = std::string(QM_FIXTURES_DIR) + "/targets/" + c.board + ".tmx";
    level.Steps = steps;
    level.EliminationAppearingProbabilities = Weights(c.weights);
    level.TargetNames = {c.target};
    level.TargetValues = {1};
    (*TableLevel::GetInstance())[level.Id] = level;
    engine::LogCapture quiet;
    SimRunResult r = RoundSimulator::RunLevel(level.Id, "greedy", 1, 0.25f, 3600.0, false);
    TableLevel::GetInstance()->erase(level.Id);
    return r;
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};

TEST_P(TargetKinds, IsCollectedAndWinsItsLevel) {
  ASSERT_TRUE(ready_);
  const Case& c = GetParam();
  SimRunResult r = Play(c, "Target", 12);
  std::string board;
  for (const std::string& row : r.board) board += row + "\n";
  EXPECT_EQ(r.outcome, "win") << r.detail << "\n" << board << "after " << r.stepsUsed << " steps";
  const GameState* state = GameState::GetInstance();
  auto left = state->Targets.find(c.target);
  ASSERT_NE(left, state->Targets.end());
  EXPECT_EQ(left->second, 0);
  if (std::string(c.target) != "Enemy") {
    auto got = state->Collected.find(c.target);
    EXPECT_TRUE(got != state->Collected.end() && got->second >= 1) << "the tracker counted it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TargetKinds,
    ::testing::Values(Case{"EliminationRed", "red", "100,0,0,0,0"}, Case{"EliminationGreen", "green", "0,100,0,0,0"},
                      Case{"EliminationBlue", "blue", "0,0,100,0,0"}, Case{"EliminationYellow", "yellow", "0,0,0,100,0"},
                      Case{"EliminationPurple", "purple", "0,0,0,0,100"}, Case{"Enemy", "red", "100,0,0,0,0"},
                      Case{"Diamond", "diamond", "100,0,0,0,0"}, Case{"GoldBox", "gold_box", "100,0,0,0,0"},
                      Case{"Rock", "rock", "100,0,0,0,0"}, Case{"Expansionist", "expansionist", "100,0,0,0,0"},
                      Case{"EruptorVolcano", "eruptor", "100,0,0,0,0"}, Case{"Cushion", "cushion", "100,0,0,0,0"},
                      Case{"Locker", "locker", "100,0,0,0,0"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.target); });

// The greedy bot plays for the target: with one step it takes the red three
// that breaks the cushion under it (or hits the diamond beside it) over the
// longer blue four that would deal more damage and take more pieces.
class BotChoosesTheTarget : public TargetKinds {};

TEST_P(BotChoosesTheTarget, OverALongerConnection) {
  ASSERT_TRUE(ready_);
  SimRunResult r = Play(GetParam(), "Choice", 1);
  EXPECT_EQ(r.outcome, "win") << r.detail;
  EXPECT_EQ(r.stepsUsed, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BotChoosesTheTarget,
                         ::testing::Values(Case{"Cushion", "choice_cushion", "20,20,20,20,20"},
                                           Case{"Diamond", "choice_diamond", "20,20,20,20,20"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.target); });

}  // namespace
