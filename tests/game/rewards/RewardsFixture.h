/*
 * Gives each test a directory named after the process and the test, and puts the shared singletons
 * back afterwards. SetUp pins the clock and random source, prepares the game on that directory,
 * then renews the stores and starts a scene. Tests reach the profile and the string store through
 * references to the singletons, and drive engine time by stepping the director's main loop.
 */
#pragma once
// The sample content loaded into a fresh save directory, a fixed clock, and
// the player's timers and string store made anew, so no test sees another's
// sign-ins or cool-downs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "common/GameClock.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "entity/EffectHelper.h"
#include "entity/EntityCache.h"
#include "entity/FactoryHooks.h"
#include "entity/RoleCache.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "player/EnergyUnlimited.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"

namespace rewardstest {

// 2025-06-15 12:00:00 UTC.
constexpr int64_t kNoon = 1749988800;
constexpr int64_t kDay = 86400;

class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameClock::SetNow(kNoon);
    GameRandom::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("qm_rewards_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    *Singleton<UserDataKv>::GetInstance() = UserDataKv();
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
    *Singleton<UserDataKv>::GetInstance() = UserDataKv();
    *Singleton<TimeLimiterSlotMachine>::GetInstance() = TimeLimiterSlotMachine();
    *Singleton<EnergyUnlimited>::GetInstance() = EnergyUnlimited();
    // Copied after PrepareGame, so a test may change a field such as SlotMachineTimeLimit and
    // TearDown puts the prepared values back.
    saved_ = *Singleton<CfgGeneral>::GetInstance();
    UiTrace::ClearHistory();
    // Windows under test are built on getRunningScene, so a scene has to be running before a
    // derived SetUp goes on.
    engine::Director::getInstance()->runWithScene(engine::create<engine::Scene>());
    Frames(2);
  }
  void TearDown() override {
    *Singleton<CfgGeneral>::GetInstance() = saved_;
    SceneNavigator::Get().Reset();
    GameplaySlots::Get().Reset();
    FactoryHooks::Clear();
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    GameClock::UseSystem();
    std::filesystem::remove_all(dir_);
  }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  // Runs whole frames until s is reached, so it may overshoot: 1.2 s at a dt of 0.5 takes three
  // frames, 1.5 s in all.
  static void Seconds(float s, float dt = 1.f / 60.f) {
    for (float t = 0; t < s; t += dt) engine::Director::getInstance()->mainLoop(dt);
  }
  static UserData& Profile() { return *Singleton<UserData>::GetInstance(); }
  // A reference to the store the game itself uses, so assigning a new UserDataKv through it wipes
  // the counts the game sees.
  static UserDataKv& Kv() { return *Singleton<UserDataKv>::GetInstance(); }

  std::filesystem::path dir_;
  CfgGeneral saved_;
  engine::LogCapture quiet_;
};

}  // namespace rewardstest
