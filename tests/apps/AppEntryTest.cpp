// What the game's entry sets up before the first frame.
#include "startup/AppEntry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>

#include "app/Audio.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "common/GameClock.h"
#include "common/GameRandom.h"
#include "app/SceneNavigator.h"
#include "common/Singleton.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "entity/Entity.h"
#include "player/UserData.h"
#include "worldmap/WorldMapInstall.h"

namespace {

class AppEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setContentRoot(QM_CONTENT_DIR);
    engine::FileUtils::getInstance()->addSearchPath("first");
    // The game may save its profile on the way into the first level.
    dir_ = std::filesystem::temp_directory_path() / ("qm_entry_" + std::to_string(::getpid()));
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    // As the host does: the world map is the first scene without a level.
    InstallWorldMap();
  }
  void TearDown() override {
    QuillmereAppExit();
    SceneNavigator::Get().Reset();
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::AudioEngine::setDevice(nullptr);
    GameClock::UseSystem();
    GameRandom::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(AppEntryTest, FixesResolutionFrameRateAndSearchPathsThenRunsTheFirstScene) {
  auto* d = engine::Director::getInstance();
  d->setFrameSize(engine::Size(1080, 1920));
  d->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::SHOW_ALL);
  ASSERT_TRUE(QuillmereAppEntry(AppOptions{}));
  EXPECT_EQ(d->getDesignResolutionSize(), engine::Size(720, 1280));
  EXPECT_EQ(d->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_NEAR(d->getAnimationInterval(), 1.0 / 60.0, 1e-6);
  EXPECT_EQ(d->getProjection(), engine::Director::Projection::_2D);
  auto paths = engine::FileUtils::getInstance()->getSearchPaths();
  ASSERT_GE(paths.size(), 2u);
  // Appended after what the host had set.
  auto first = std::find_if(paths.begin(), paths.end(), [](const std::string& p) { return p.find("first") != std::string::npos; });
  auto studio = std::find_if(paths.begin(), paths.end(), [](const std::string& p) { return p.find("studio") != std::string::npos; });
  ASSERT_NE(studio, paths.end());
  EXPECT_LT(first, studio);

  d->mainLoop(1.f / 60.f);
  ASSERT_NE(d->getRunningScene(), nullptr);
  EXPECT_FALSE(d->getDrawList().empty());
}

// Effects paused by the background come back with the foreground whatever
// the music switch says; the music itself only while it is on.
TEST_F(AppEntryTest, SoundsPauseInTheBackgroundAndEffectsResumeInTheForegroundEvenWithMusicOff) {
  auto& audio = *Singleton<Audio>::GetInstance();
  bool was = audio.GetBgEnabled();
  for (bool music : {true, false}) {
    SCOPED_TRACE(music ? "music on" : "music off");
    audio.SetBgEnabled(music);
    ASSERT_TRUE(QuillmereAppEntry(AppOptions{}));
    auto* d = engine::Director::getInstance();
    d->mainLoop(1.f / 60.f);
    auto* rec = engine::AudioEngine::getRecordingDevice();
    ASSERT_NE(rec, nullptr);
    auto has = [&](const char* op) {
      auto calls = rec->calls();
      return std::any_of(calls.begin(), calls.end(), [&](const auto& c) { return c.op == op; });
    };
    // A looping effect that plays on whatever the first scene is.
    const int effect = engine::AudioEngine::play2d("sounds/music/world_map.wav", true);
    ASSERT_NE(effect, engine::AudioEngine::INVALID_AUDIO_ID);
    rec->clear();
    d->applicationDidEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_TRUE(has("pause"));
    rec->clear();
    d->applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_TRUE(has("resume"));
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioEngine::AudioState::PLAYING);
    QuillmereAppExit();
  }
  audio.SetBgEnabled(was);
}

TEST_F(AppEntryTest, ADirectLevelStartFightsWithEveryOwnedRoleAndKeepsTheSavedSelection) {
  UserData* user = Singleton<UserData>::GetInstance();
  const UserData::IdSet saved{"PlayerRoleTiger"};
  UserData::RoleMap team;
  for (const char* id : {"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleFox"})
    team.emplace(id, RoleInfo(id, 1));
  user->SetOwnedRoles(team);
  user->SetSelectedRoleNames(saved);
  ASSERT_TRUE(user->Save());

  AppOptions options;
  options.levelId = "2";
  ASSERT_TRUE(QuillmereAppEntry(options));
  auto* d = engine::Director::getInstance();
  // The loading thread takes real time: frames until the level stands.
  LyrStage* stage = nullptr;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stage == nullptr && std::chrono::steady_clock::now() < until) {
    d->mainLoop(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  }
  ASSERT_NE(stage, nullptr) << "the level scene opened";
  const UserData::RoleMap& owned = user->GetOwnedRoles();
  ASSERT_GT(owned.size(), saved.size()) << "the test wants more owned roles than selected ones";
  EXPECT_EQ(stage->roles.size(), owned.size()) << "every owned role stands on the stage";
  for (auto& [id, role] : owned) EXPECT_EQ(stage->roles.count(id), 1u) << id;

  EXPECT_EQ(user->GetSelectedRoleNames(), saved);
  // Whatever the game saves on the way, the file keeps the player's choice.
  ASSERT_TRUE(user->Save());
  user->SetSelectedRoleNames({});
  user->Load();
  EXPECT_EQ(user->GetSelectedRoleNames(), saved);
}

// Each launch seeds the generator once: from the clock, so two launches a
// second apart deal different boards, or with the host's seed, which
// replays a launch whatever the time.
TEST_F(AppEntryTest, SeedsTheRandomGeneratorFromTheClockUnlessGivenASeed) {
  // The generator's state once the first level is dealt.
  auto launch = [](std::optional<long> seed) {
    GameRandom::Reset();
    AppOptions options;
    options.seed = seed;
    EXPECT_TRUE(QuillmereAppEntry(options));
    uint64_t state = GameRandom::State();
    QuillmereAppExit();
    return state;
  };
  GameClock::SetNow(1700000000);
  const uint64_t fromClock = launch(std::nullopt);
  EXPECT_EQ(fromClock, launch(1700000000L)) << "the clock's seconds are the seed";
  GameClock::Advance(1);
  EXPECT_NE(launch(std::nullopt), fromClock) << "a second later, another board";

  const uint64_t given = launch(42L);
  GameClock::Advance(100);
  EXPECT_EQ(launch(42L), given) << "a given seed ignores the clock";
  EXPECT_NE(given, fromClock);
}

}  // namespace
