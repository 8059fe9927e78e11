/*
 * Gives each test deriving from PlayerDirTest its own directory and points the engine's singletons
 * at it before the test body runs. TearDown returns the clock, the host settings and the
 * write-failure switch to their normal state, because these outlive a single test in the process.
 * Slurp and Spit go straight to the disk, past the save code, so tests can compare or damage the
 * exact bytes.
 */
#pragma once
// Shared set-up for the player tests: a fresh save directory as the writable
// path, a fixed clock, and General settings of a new profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/GameClock.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace playertest {

namespace fs = std::filesystem;

// 2025-12-23 12:00:00 UTC.
constexpr int64_t kNoon = 1766491200;

// Binary mode keeps CRLF line ends as they are. A missing file reads as an empty string, so check
// existence separately where that matters.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PlayerDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Test names become part of a path, so anything but letters and digits turns into an
    // underscore. The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The process id keeps test programs running at the same time out of each other's directories.
    root_ = fs::temp_directory_path() / ("qm_player_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    engine::FileUtils::getInstance()->setWritablePath(root_.string());
    engine::UserDefault::getInstance()->setFilePath(root_.string() + "/UserDefault.xml");
    GameClock::SetNow(kNoon);
    CiGeneral g;
    g.Gold = 100;
    g.Diamond = 20;
    g.EnergyCurrent = 10;
    g.EnergyMax = 10;
    g.GrowthMaterial1 = 50;
    g.GrowthMaterial2 = 60;
    g.OwnedPlayerRoles = {{"PlayerRoleTiger", "1"}, {"PlayerRoleFox", "2"}};
    g.ActionPointsRecoverySeconds = 600;
    g.SlotMachineTimeRecoverySeconds = 600;
    *Singleton<CfgGeneral>::GetInstance() = g;
  }
  void TearDown() override {
    GameClock::UseSystem();
    engine::UserDefault::getInstance()->reset();
    // A test that stops early on a failed ASSERT may leave write failures switched on, so they are
    // switched off here too.
    engine::setAtomicWriteFailAfter(-1);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Dir() const { return root_.string() + "/"; }
  std::string PathOf(const std::string& name) const { return Dir() + name; }

  fs::path root_;
};

}  // namespace playertest
