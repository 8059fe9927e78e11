// A level built the second time takes everything it parses (maps, layouts,
// skeleton and particle descriptions, image sizes) from the caches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/ParsedCache.h"
#include "gameplay/RoundSimulator.h"

TEST(LevelRebuild, TheSecondBuildOfALevelParsesNothing) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qm_rebuild_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir.string(), error)) << error;
  engine::LogCapture quiet;
  SimRunResult first = RoundSimulator::RunLevel("1", "greedy", 3, 0.25f, 3600.0, false);
  ASSERT_TRUE(first.outcome == "win" || first.outcome == "loss") << first.detail;
  // The first run's end windows finish loading as the next run starts.
  RoundSimulator::RunLevel("1", "greedy", 3, 0.25f, 3600.0, false);
  const uint64_t parsed = engine::parsedContentLoads();
  EXPECT_GT(parsed, 0u);
  SimRunResult second = RoundSimulator::RunLevel("1", "greedy", 3, 0.25f, 3600.0, false);
  EXPECT_EQ(second.outcome, first.outcome);
  EXPECT_EQ(engine::parsedContentLoads(), parsed);
  std::filesystem::remove_all(dir);
}
