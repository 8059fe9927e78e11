// The headless runner plays sample level "1" through the real level scene
// with every bot: no soft lock, and the same seed plays the same game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"

namespace {

// Each bot name makes one instance of the same test, and all of them share one game folder
// prepared once for the suite. The test plays a level twice with equal arguments and compares the
// two results.
class SimLevelOne : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("qm_sim_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    // The result is kept so that each test can stop on it before running a level.
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    EXPECT_TRUE(ready_) << error;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};

TEST_P(SimLevelOne, PlaysToTheEndWithoutASoftLockAndRepeatsItself) {
  ASSERT_TRUE(ready_);
  engine::LogCapture quiet;
  SimRunResult first = RoundSimulator::RunLevel("1", GetParam(), 7);
  // The final board is joined into text only to be printed when the outcome is neither a win nor a
  // loss.
  std::string board;
  for (const std::string& row : first.board) board += row + "\n";
  EXPECT_TRUE(first.outcome == "win" || first.outcome == "loss") << first.outcome << ": " << first.detail << "\n"
                                                                  << board;
  EXPECT_GT(first.rounds, 0);
  EXPECT_GT(first.stepsUsed, 0);
  SimRunResult second = RoundSimulator::RunLevel("1", GetParam(), 7);
  EXPECT_EQ(second.outcome, first.outcome);
  EXPECT_EQ(second.stepsUsed, first.stepsUsed);
  EXPECT_EQ(second.rounds, first.rounds);
  // Runs with equal steps and rounds could still differ in how long they took, so the virtual time
  // is compared as well.
  EXPECT_DOUBLE_EQ(second.virtualSeconds, first.virtualSeconds);
}

INSTANTIATE_TEST_SUITE_P(Bots, SimLevelOne, ::testing::Values("greedy", "random", "lookahead"));

}  // namespace
