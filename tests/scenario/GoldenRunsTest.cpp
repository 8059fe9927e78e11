// Golden runs: seeded bot runs of sample levels 1, 6 and 12, traced round
// by round (board hash, hit points, steps, verdict) and compared with the
// files in tests/golden/. A rule change shows as the first round that
// differs; tools/make_golden_runs.sh writes the files anew. Each level is
// played with short drawn frames and with long undrawn ones: presentation
// must not change the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"

namespace {

struct Golden {
  std::string level, bot;
  long seed = 0;
  std::vector<std::string> rounds;
};

// The header names what was played: "# golden run: level L, bot B, seed S".
bool ReadGolden(const std::string& path, Golden& g, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read " + path;
    return false;
  }
  std::string line;
  bool header = false;
  while (std::getline(in, line)) {
    if (line.rfind("# golden run: ", 0) == 0) {
      char level[32] = {}, bot[32] = {};
      header = std::sscanf(line.c_str(), "# golden run: level %31[^,], bot %31[^,], seed %ld", level, bot, &g.seed) == 3;
      g.level = level;
      g.bot = bot;
    } else if (line.rfind("round ", 0) == 0) {
      g.rounds.push_back(line);
    }
  }
  if (!header) why = path + " has no \"# golden run:\" header";
  else if (g.rounds.empty()) why = path + " has no rounds";
  return header && !g.rounds.empty();
}

// Empty when equal; otherwise the first round that differs, both ways.
std::string FirstDifference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(no round)";
    const std::string g = i < got.size() ? got[i] : "(no round)";
    if (w != g) return "first differing round " + std::to_string(i) + ":\n  expected " + w + "\n  played   " + g;
  }
  return "";
}

class GoldenRuns : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("qm_golden_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    EXPECT_TRUE(ready_) << error;
    RoundSimulator::SetRoundTrace(true);
  }
  static void TearDownTestSuite() {
    RoundSimulator::SetRoundTrace(false);
    std::filesystem::remove_all(dir_);
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};

TEST_P(GoldenRuns, TraceMatchesTheGoldenFileAtEveryFrameLength) {
  ASSERT_TRUE(ready_);
  Golden golden;
  std::string why;
  const std::string path = std::string(QM_SOURCE_DIR) + "/tests/golden/" + GetParam();
  ASSERT_TRUE(ReadGolden(path, golden, why)) << why;
  engine::LogCapture quiet;
  struct Frames {
    float seconds;
    bool draw;
    const char* what;
  } frames[] = {{0.25f, false, "0.25 s frames, not drawn"}, {1.f / 60.f, true, "1/60 s frames, drawn"}};
  for (const Frames& f : frames) {
    SimRunResult r = RoundSimulator::RunLevel(golden.level, golden.bot, golden.seed, f.seconds, 3600.0, f.draw);
    ASSERT_TRUE(r.outcome == "win" || r.outcome == "loss") << f.what << ": " << r.outcome << " " << r.detail;
    const std::string diff = FirstDifference(golden.rounds, r.trace);
    EXPECT_TRUE(diff.empty()) << "level " << golden.level << " with " << f.what << ": " << diff
                              << "\n(after a deliberate rule change: tools/make_golden_runs.sh)";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldenRuns, ::testing::Values("level_1.trace", "level_6.trace", "level_12.trace"));

TEST(GoldenRunsCompare, FirstDifferenceNamesTheRound) {
  EXPECT_EQ(FirstDifference({"round 0 a", "round 1 b"}, {"round 0 a", "round 1 b"}), "");
  EXPECT_NE(FirstDifference({"round 0 a", "round 1 b"}, {"round 0 a", "round 1 c"}).find("round 1:"), std::string::npos);
  EXPECT_NE(FirstDifference({"round 0 a", "round 1 b"}, {"round 0 a"}).find("(no round)"), std::string::npos);
}

}  // namespace
