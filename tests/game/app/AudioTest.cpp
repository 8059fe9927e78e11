/*
 * Checks which sounds are really sent to the audio device for given requests, switches and
 * configurations. Requests go through an Audio object, and a recording device keeps the calls that
 * come out, which the tests compare as short strings. The audio engine and the file lookup are
 * shared by the process, so they are reset around each fixture test, while the Audio object is
 * made anew. The last test needs none of this and checks the conversion of table rows by itself.
 */
#include "app/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

using engine::AudioEngine;
using engine::RecordingAudioDevice;

namespace {
class AudioTest : public ::testing::Test {
 protected:
  // Also called directly, once per case, by the background music test, so it has to work on a used
  // fixture: it ends the engine and replaces the Audio object before anything is configured.
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setContentRoot(std::string(QM_FIXTURES_DIR) + "/ui");
    AudioEngine::end();
    AudioEngine::setDevice(nullptr);
    audio_ = std::make_unique<Audio>();
    audio_->SetConfig({{"ClickButton", {"sounds/click.ogg", false, false}},
                       {"ClosePage", {"sounds/close.ogg", false, false}},
                       {"bgmWorldMap", {"sounds/bgm_map.ogg", true, true}},
                       {"bgmLevel", {"sounds/bgm_level.ogg", true, true}}});
  }
  void TearDown() override {
    AudioEngine::end();
    engine::FileUtils::getInstance()->reset();
  }
  // Requires a recording device to be current, which is the state SetUp leaves after passing null
  // to setDevice.
  RecordingAudioDevice& Device() { return *AudioEngine::getRecordingDevice(); }
  std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const auto& c : Device().calls()) {
      // Keeps just the file name, so results do not depend on where the fixtures lie: "play
      // /x/ui/sounds/click.ogg" becomes "play click.ogg". Without a slash the search gives npos,
      // and npos + 1 wraps to 0, which keeps the whole name.
      if (c.op == "play") ops.push_back("play " + c.file.substr(c.file.find_last_of('/') + 1));
      else ops.push_back(c.op);
    }
    return ops;
  }
  std::unique_ptr<Audio> audio_;
};
}  // namespace

TEST_F(AudioTest, EffectsPlayOnceWhileEnabledAndUnknownIdsPlayNothing) {
  audio_->Play("ClickButton");
  audio_->Play("NoSuchSound");
  audio_->SetEffectEnabled(false);
  audio_->Play("ClickButton");
  EXPECT_EQ(Ops(), std::vector<std::string>{"play click.ogg"});
  auto calls = Device().calls();
  EXPECT_FALSE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 1.f);
  // Turning effects off must leave the music switch alone.
  EXPECT_TRUE(audio_->GetBgEnabled());
  EXPECT_EQ(AudioEngine::getMaxAudioInstance(), 64);
}

// Goes through the combinations of switch, id and restart flag after a first request for the map
// music. With music on, the same id without restart leaves the running track alone, while a
// restart or another known id stops it and plays. With music off a known id is merely remembered.
// An unknown id changes nothing, even with restart.
TEST_F(AudioTest, BackgroundMusicRules) {
  struct Case {
    bool enabled;
    const char* id;  // asked for while "bgmWorldMap" was asked for before
    bool restart;
    std::vector<std::string> ops;  // device calls after the first request
    const char* currentId;
  } cases[] = {
      {true, "bgmWorldMap", false, {}, "bgmWorldMap"},
      {true, "bgmWorldMap", true, {"stop", "play bgm_map.ogg"}, "bgmWorldMap"},
      {true, "bgmLevel", false, {"stop", "play bgm_level.ogg"}, "bgmLevel"},
      {true, "bgmLevel", true, {"stop", "play bgm_level.ogg"}, "bgmLevel"},
      {false, "bgmWorldMap", false, {}, "bgmWorldMap"},
      {false, "bgmWorldMap", true, {}, "bgmWorldMap"},
      {false, "bgmLevel", false, {}, "bgmLevel"},
      {false, "bgmLevel", true, {}, "bgmLevel"},
      {true, "NoSuchMusic", true, {}, "bgmWorldMap"},
      {false, "NoSuchMusic", false, {}, "bgmWorldMap"},
  };
  for (const auto& c : cases) {
    // Starts each case from a fresh Audio object and engine, so no handle or remembered id carries
    // over.
    SetUp();
    audio_->SetBgEnabled(c.enabled);
    audio_->PlayBackground("bgmWorldMap", false);
    int before = audio_->GetCurrentBackgroundHandle();
    EXPECT_EQ(before != AudioEngine::INVALID_AUDIO_ID, c.enabled);
    // Forgets the first request's play call; the music itself keeps running, so a later "stop" can
    // still appear.
    Device().clear();
    audio_->PlayBackground(c.id, c.restart);
    std::string what = std::string(c.enabled ? "on " : "off ") + c.id + (c.restart ? " restart" : "");
    EXPECT_EQ(Ops(), c.ops) << what;
    EXPECT_EQ(audio_->GetCurrentBackgroundId(), c.currentId) << what;
    // No device call means the same playback, hence the same handle. With music off both handles
    // are the invalid one, and this comparison holds as well.
    if (c.ops.empty()) EXPECT_EQ(audio_->GetCurrentBackgroundHandle(), before) << what;
    else EXPECT_NE(audio_->GetCurrentBackgroundHandle(), before) << what;
  }
}

TEST_F(AudioTest, MusicThatEndedIsPlayedAgainForTheSameId) {
  audio_->PlayBackground("bgmWorldMap", false);
  // Lets the track end by itself, without a stop from Audio. The remembered id is then still the
  // same, so Audio must notice that nothing is playing any more and not treat the request as
  // already met.
  Device().finish(audio_->GetCurrentBackgroundHandle());
  Device().clear();
  audio_->PlayBackground("bgmWorldMap", false);
  EXPECT_EQ(Ops(), std::vector<std::string>{"play bgm_map.ogg"});
  EXPECT_TRUE(Device().calls()[0].loop);
}

TEST_F(AudioTest, EnablingMusicReplaysTheRememberedId) {
  audio_->SetBgEnabled(false);
  audio_->PlayBackground("bgmWorldMap", false);
  EXPECT_TRUE(Device().calls().empty());
  audio_->SetBgEnabled(true);
  EXPECT_EQ(Ops(), std::vector<std::string>{"play bgm_map.ogg"});
  Device().clear();
  audio_->SetBgEnabled(false);
  EXPECT_EQ(Ops(), std::vector<std::string>{"stop"});
  // Stopping drops the handle but not the id, the same id that enabling music uses to start again.
  audio_->StopBackground();
  EXPECT_EQ(audio_->GetCurrentBackgroundHandle(), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(audio_->GetCurrentBackgroundId(), "bgmWorldMap");
}

TEST_F(AudioTest, PreloadResolvesPathsAndCountsInIdOrder) {
  // One file exists and one does not, to show that a missing file still counts as a step and does
  // not end the preload.
  audio_->SetConfig({{"b", {"sounds/click.ogg", false, false}}, {"a", {"sounds/gone.ogg", false, false}}});
  std::vector<int> counts;
  audio_->SetProgressCallback([&](void* sender, void* count) {
    EXPECT_EQ(sender, audio_.get());
    // The count arrives as an untyped pointer to an int, so it is copied out during the call.
    counts.push_back(*static_cast<int*>(count));
  });
  audio_->Preload();
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  // Preload writes the resolved full path back into the configuration.
  EXPECT_EQ(audio_->GetConfig().at("b").FileName, std::string(QM_FIXTURES_DIR) + "/ui/sounds/click.ogg");
  EXPECT_EQ(audio_->GetConfig().at("a").FileName, "sounds/gone.ogg") << "a missing file keeps its name";
}

// A played effect's file is remembered: changed search paths, a new
// configuration and a preload must each make it look again.
TEST_F(AudioTest, EffectsFindTheirFileAgainWhenWhereFilesComeFromChanges) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("qm_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sounds");
  // The temporary stream closes at the end of the statement, so the file is on disk before it is
  // looked up. One byte is enough, as the device only records names.
  std::ofstream(dir / "sounds" / "click.ogg") << "x";
  std::ofstream(dir / "sounds" / "other.ogg") << "x";
  auto lastPlayed = [&] { return Device().calls().back().file; };
  const std::string fixture = std::string(QM_FIXTURES_DIR) + "/ui/sounds/click.ogg";

  audio_->Play("ClickButton");
  // The second play can use the remembered path, which the following steps must then make invalid.
  audio_->Play("ClickButton");
  EXPECT_EQ(lastPlayed(), fixture);
  engine::FileUtils::getInstance()->addSearchPath(dir.string(), true);
  audio_->Play("ClickButton");
  EXPECT_EQ(lastPlayed(), (dir / "sounds" / "click.ogg").string()) << "a search path put in front wins";

  audio_->SetConfig({{"ClickButton", {"sounds/other.ogg", false, false}}});
  audio_->Play("ClickButton");
  EXPECT_EQ(lastPlayed(), (dir / "sounds" / "other.ogg").string()) << "a new configuration";
  audio_->Play("ClosePage");
  // Four plays so far: two from the fixture, one after the new search path and one after the new
  // configuration. The fourth stays the last because SetConfig replaces the old entries and does
  // not merge with them.
  EXPECT_EQ(Device().calls().size(), 4u) << "ids the new configuration lacks play nothing";

  // Takes away the temporary folder but not the content root, so the fixture's file is found
  // again.
  engine::FileUtils::getInstance()->setSearchPaths({});
  audio_->SetConfig({{"ClickButton", {"sounds/click.ogg", false, false}}});
  audio_->Play("ClickButton");
  EXPECT_EQ(lastPlayed(), fixture) << "the search path taken away";
  audio_->Preload();
  audio_->Play("ClickButton");
  EXPECT_EQ(lastPlayed(), fixture) << "the preloaded full path";
  fs::remove_all(dir);
}

TEST(AudioConfigTest, TakenFromTheAudioTable) {
  TableAudio table;
  table["bgmWorldMap"] = CiAudio{"bgmWorldMap", "sounds/music/world_map.wav", true, true};
  table["ClickButton"] = CiAudio{"ClickButton", "sounds/effects/click_button.wav", false, false};
  // The one row whose two flags differ, so it would show the background and loop flags being
  // swapped.
  table["Jingle"] = CiAudio{"Jingle", "sounds/effects/jingle.wav", false, true};
  auto config = Audio::ConfigFromTable(table);
  ASSERT_EQ(config.size(), 3u);
  EXPECT_EQ(config["bgmWorldMap"].FileName, "sounds/music/world_map.wav");
  EXPECT_TRUE(config["bgmWorldMap"].Background);
  EXPECT_TRUE(config["bgmWorldMap"].Loop);
  EXPECT_FALSE(config["ClickButton"].Loop);
  EXPECT_TRUE(config["Jingle"].Loop);
  EXPECT_FALSE(config["Jingle"].Background);
}
