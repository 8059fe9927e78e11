// Runs the desktop program itself: a few frames in a virtual X display
// (when xvfb-run is installed) written to a PNG, and a headless run with
// its frame-time summary.
#ifdef QM_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <algorithm>
#include <map>
#include <string>

#include "engine/FileUtils.h"
#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class DesktopSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qm_desktop_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // System X, GL and D-Bus libraries keep a few allocations until exit;
  // they are not ours, so the leak checker is off for the child program.
  static std::string env() { return "ASAN_OPTIONS=detect_leaks=0 "; }
  std::string program() const {
    return std::string(QM_DESKTOP_BIN) + " --mute --data-dir " + (dir_ / "data").string();
  }
  fs::path dir_;
};

TEST_F(DesktopSmokeTest, WindowRunWritesAScreenshotOfTheWindowsSizeThatShowsSomething) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
  struct Case {
    int w, h;
  } cases[] = {{360, 640}, {640, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    fs::path shot = dir_ / ("shot_" + std::to_string(c.w) + ".png");
    int status = 0;
    std::string out = RunCommand(env() + "xvfb-run -a -s '-screen 0 1280x1024x24' " + program() + " --level 1 --frames 240 --fast --size " +
                              std::to_string(c.w) + "x" + std::to_string(c.h) + " --screenshot " + shot.string(),
                          &status);
    ASSERT_EQ(status, 0) << out;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, c.w);
    EXPECT_EQ(s->h, c.h);
    std::map<uint32_t, int> colours;
    int samples = 0;
    for (int y = 0; y < s->h; y += 5)
      for (int x = 0; x < s->w; x += 5, ++samples)
        ++colours[static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]];
    SDL_FreeSurface(s);
    // Pictures and text, not a flat (or nearly flat) frame.
    int most = 0;
    for (auto& [colour, n] : colours) most = std::max(most, n);
    EXPECT_GT(colours.size(), 12u);
    EXPECT_LT(most, samples * 3 / 4);
  }
}

// A window narrower than 9:16 still shows the whole board: its right
// columns are drawn, with black bars above and below the picture.
TEST_F(DesktopSmokeTest, ANarrowWindowShowsTheBoardsRightColumnsBetweenBars) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
  fs::path shot = dir_ / "narrow.png";
  int status = 0;
  std::string out = RunCommand(env() + "xvfb-run -a -s '-screen 0 1280x1024x24' " + program() +
                            " --level 1 --frames 240 --fast --size 400x1000 --screenshot " + shot.string(),
                        &status);
  ASSERT_EQ(status, 0) << out;
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  auto lit = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return p[0] + p[1] + p[2] > 60;
  };
  // The board fills the lower part of the picture (design y 0..800 is
  // window y 411..855 here); its last column is design x 640..720.
  int rightColumn = 0, leftColumn = 0;
  for (int y = 480; y < 840; y += 4) {
    rightColumn += lit(390, y);
    leftColumn += lit(10, y);
  }
  EXPECT_GT(rightColumn, 80);
  EXPECT_GT(leftColumn, 80);
  int bars = 0;
  for (int x = 0; x < 400; x += 4) bars += lit(x, 20) + lit(x, 980);
  EXPECT_EQ(bars, 0);
  SDL_FreeSurface(s);
}

TEST_F(DesktopSmokeTest, HeadlessRunEndsWithTheFrameTimeSummary) {
  int status = 0;
  std::string out = RunCommand(env() + program() + " --headless --level 1 --frames 30", &status);
  ASSERT_EQ(status, 0) << out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  std::string last = out.substr(out.find_last_of('\n') + 1);
  EXPECT_TRUE(std::regex_match(last, std::regex(R"(frame: mean \d+\.\d{3}, p99 \d+\.\d{3} of 16\.67 ms)"))) << last;
}

// Without a level the game opens on its loading screen. A fresh player then
// sees the intro (headless, nobody taps: the prompt goes on by itself);
// --skip-intro and a player who has finished the demo go to the world map.
// The analytics session is written beside the saves.
TEST_F(DesktopSmokeTest, WithoutALevelTheLoadingScreenLeadsToTheIntroOrTheWorldMap) {
  struct Case {
    const char* name;
    const char* flags;
    bool demoDone;
    const char* next;
  } cases[] = {
      {"a first run", "", false, "ui: open AnimatedTitles"},
      {"a first run without the intro", " --skip-intro", false, "ui: open SceneWorldMap"},
      {"a later run", "", true, "ui: open SceneWorldMap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    if (c.demoDone) {
      std::FILE* f = std::fopen((dir_ / "data" / "defualt_user.txt").c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs("<?xml version=\"1.0\"?>\n<Root><UserData FirstRun=\"0\" CurrentLevel=\"1\"/></Root>\n", f);
      std::fclose(f);
    }
    int status = 0;
    std::string out = RunCommand(env() + program() + " --headless --frames 600 --trace-ui" + c.flags, &status);
    ASSERT_EQ(status, 0) << out;
    const size_t loading = out.find("ui: open SceneLoading");
    ASSERT_NE(loading, std::string::npos) << out;
    const size_t next = out.find(c.next);
    ASSERT_NE(next, std::string::npos) << out;
    EXPECT_LT(loading, next) << out;
    EXPECT_EQ(out.find("ui: open SceneGameplay"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "analytics.jsonl"));
  }
}

TEST_F(DesktopSmokeTest, BadFlagsAreRefusedWithAMessage) {
  const char* bad[] = {"--frames -3", "--frames ten", "--size 10", "--screenshot x.png", "--unknown", "--seed ten",
                       "--content /nonexistent/quillmere"};
  for (const char* flags : bad) {
    int status = 0;
    std::string out = RunCommand(env() + program() + " --headless " + flags, &status);
    EXPECT_EQ(status, 2) << flags << ": " << out;
    EXPECT_NE(out.find("quillmere:"), std::string::npos) << flags;
  }
}

// Without a display SDL would fall back to drawing offscreen and the game
// would run unseen for ever; the program stops at once and says why.
TEST_F(DesktopSmokeTest, WithoutADisplayTheWindowRunStopsAtOnceWithAMessage) {
  int status = 0;
  std::string out = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env() + "timeout 30 " + program() +
                            " --level 1",
                        &status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("quillmere: no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

// Sounds never pile up to the limit, whether the sound card is missing,
// the run is muted or it has no window; a missing card is one line, and the
// sound libraries' own start-up complaints stay off the terminal.
TEST_F(DesktopSmokeTest, SoundWithoutADeviceIsOneLineAndNeverTooManySounds) {
  struct Case {
    const char* name;
    std::string command;
    bool needsDisplay;
  } cases[] = {
      {"headless", std::string(QM_DESKTOP_BIN) + " --headless --frames 900", false},
      {"muted headless", std::string(QM_DESKTOP_BIN) + " --headless --mute --frames 900", false},
      // An audio driver that does not exist stands for a missing sound card.
      {"no sound card", "env SDL_AUDIODRIVER=nosuchdriver xvfb-run -a -s '-screen 0 640x480x24' " +
                            std::string(QM_DESKTOP_BIN) + " --frames 300 --fast",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsDisplay && !haveXvfb()) continue;
    int status = 0;
    std::string out = RunCommand(env() + c.command + " --level 1 --data-dir " + (dir_ / "data").string(), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("too many sounds"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    size_t silent = 0;
    for (size_t at = out.find("plays silently"); at != std::string::npos; at = out.find("plays silently", at + 1))
      ++silent;
    EXPECT_EQ(silent, c.needsDisplay ? 1u : 0u) << out;
  }
}

// One game per data folder: while another process holds the folder, the
// program says so and leaves without touching the saves.
TEST_F(DesktopSmokeTest, ADataFolderInUseIsRefused) {
  fs::create_directories(dir_ / "data");
  engine::DataFolderLock held;
  ASSERT_TRUE(held.acquire((dir_ / "data").string()));
  int status = 0;
  std::string out = RunCommand(env() + program() + " --headless --level 1 --frames 1", &status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("is in use by another game process"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "defualt_user.txt"));
  held.release();
  out = RunCommand(env() + program() + " --headless --level 1 --frames 1", &status);
  EXPECT_EQ(status, 0) << out;
}

// A start that fails (an unknown level, a missing table) leaves through the
// game's exit, so the leak checker of the dev build finds nothing.
TEST_F(DesktopSmokeTest, AFailedStartLeavesCleanly) {
  fs::copy(QM_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
  fs::remove(dir_ / "content" / "config" / "level.csv");
  const std::string leaks = "ASAN_OPTIONS=detect_leaks=1 ";
  for (std::string flags : {std::string("--level NoSuchLevel"), "--level 1 --content " + (dir_ / "content").string()}) {
    int status = 0;
    // The level is known to be missing once the loading has read the tables.
    std::string out = RunCommand(leaks + program() + " --headless --frames 600 " + flags, &status);
    EXPECT_EQ(status, 1) << flags << ": " << out;
    EXPECT_NE(out.find("the game did not start"), std::string::npos) << out;
    EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
  }
}

}  // namespace
#endif
