#pragma once
// A test suite that plays the sample game headless: the tables and saves of
// a fresh profile in a scratch folder, the fixture boards reachable beside
// the tests, an empty scene left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "gameplay/RoundSimulator.h"

class SampleGameSuite : public ::testing::Test {
 protected:
  static void PrepareSuite(const std::string& tag) {
    dir_ = std::filesystem::temp_directory_path() / ("qm_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    // The fixture boards live beside the tests, outside the content folder.
    engine::FileUtils::getInstance()->addSearchPath(QM_FIXTURES_DIR);
    EXPECT_TRUE(ready_) << error;
  }
  static void FinishSuite() {
    engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>());
    engine::Director::getInstance()->mainLoop(0.1f);
    std::filesystem::remove_all(dir_);
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};
