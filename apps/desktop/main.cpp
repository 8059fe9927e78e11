// quillmere: the desktop host. It parses the flags, sets the content root
// and the writable directory, registers the host methods the game calls,
// chooses the backend (an SDL2 window, or none with --headless), calls the
// game's entry and runs the frame loop at a fixed 60 Hz step.
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/SceneTransition.h"
#include "engine/Scene.h"
#include "startup/AppEntry.h"
#include "common/UiTrace.h"
#include "console/AppConsole.h"
#include "settings/OpenWindow.h"
#include "worldmap/OpenMapWindow.h"
#include "hud/LevelWindows.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"
#include "platform/DesktopHost.h"
#include "sdl/SdlAudioDevice.h"
#include "sdl/SdlBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Ctrl-C and kill end the loop, so the game shuts down as after a close.
std::atomic<bool> g_interrupted{false};
extern "C" void onSignal(int) { g_interrupted = true; }

struct Flags {
  std::string level;  // "": the world map
  std::string scene;  // --scene: a screen instead of the level
  long frames = -1;  // -1: until the window closes
  std::string screenshot;
  bool headless = false;
  bool fast = false;
  bool mute = false;
  bool traceUi = false;
  bool skipIntro = false;
  std::optional<long> seed;  // unset: the game seeds from the clock
  std::string openWindow;
  std::string endLevel;  // "win", "loss" or "fail": end the level at once
  std::string dataDir, contentDir, fontDir;
  int width = 450, height = 800;
  long botMoves = 0;  // moves the bot makes as soon as the level takes them
};

void usage(FILE* out) {
  std::fprintf(out,
               "usage: quillmere [options]\n"
               "  --level ID          start in level ID once loaded (default: the start prompt,\n"
               "                      then the world map, or the intro and demo on a first run)\n"
               "  --skip-intro        a first run goes to the world map without intro and demo\n"
               "  --scene NAME        once loaded, a screen instead: role-growth, role-growth:ROLE (its detail)\n"
               "  --frames N          run N frames, then exit\n"
               "  --screenshot FILE   with --frames: write the last frame as a PNG\n"
               "  --headless          no window; with --frames prints the frame-time summary\n"
               "                      (without --frames it runs in real time until interrupted)\n"
               "  --size WxH          window size (default 450x800)\n"
               "  --fast              do not wait between frames (fixed 1/60 s steps still)\n"
               "  --bot-moves N       the bot plays the level's first N moves\n"
               "  --mute              no sound output\n"
               "  --trace-ui          print each scene and window as it opens (ui: open NAME)\n"
               "  --seed N            seed the game's random numbers (default: the clock, so\n"
               "                      each launch deals a new board; the same N replays it)\n"
               "  --open WINDOW       open settings, feedback, rating, about or console once started;\n"
               "                      on the world map also dailyreward or slotmachine\n"
               "  --end-level HOW     end the level once it waits for input: win, loss or fail\n"
               "                      (to look at the end windows)\n"
               "  --data-dir DIR      saves and settings (default $XDG_DATA_HOME/quillmere)\n"
               "  --content DIR       the content folder (default the repository's content/)\n"
               "  --font-dir DIR      look for fonts here first (also QM_FONT_LATIN, QM_FONT_CJK)\n");
}

bool parse(int argc, char** argv, Flags& f) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quillmere: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--level") {
      if (!value(f.level)) return false;
    } else if (a == "--scene") {
      if (!value(f.scene)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      f.frames = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || f.frames < 0) {
        std::fprintf(stderr, "quillmere: --frames wants a whole number, not \"%s\"\n", v.c_str());
        return false;
      }
    } else if (a == "--bot-moves") {
      if (!value(v)) return false;
      char* end = nullptr;
      f.botMoves = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || f.botMoves < 0) {
        std::fprintf(stderr, "quillmere: --bot-moves wants a whole number, not \"%s\"\n", v.c_str());
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(f.screenshot)) return false;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (std::sscanf(v.c_str(), "%dx%d", &f.width, &f.height) != 2 || f.width < 16 || f.height < 16 ||
          f.width > 8192 || f.height > 8192) {
        std::fprintf(stderr, "quillmere: --size wants WIDTHxHEIGHT, not \"%s\"\n", v.c_str());
        return false;
      }
    } else if (a == "--headless") {
      f.headless = true;
    } else if (a == "--fast") {
      f.fast = true;
    } else if (a == "--skip-intro") {
      f.skipIntro = true;
    } else if (a == "--mute") {
      f.mute = true;
    } else if (a == "--open") {
      if (!value(f.openWindow)) return false;
    } else if (a == "--trace-ui") {
      f.traceUi = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      long seed = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || !end || *end || errno == ERANGE) {
        std::fprintf(stderr, "quillmere: --seed wants a whole number, not \"%s\"\n", v.c_str());
        return false;
      }
      f.seed = seed;
    } else if (a == "--end-level") {
      if (!value(f.endLevel)) return false;
      if (f.endLevel != "win" && f.endLevel != "loss" && f.endLevel != "fail") {
        std::fprintf(stderr, "quillmere: --end-level is win, loss or fail\n");
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(f.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(f.contentDir)) return false;
    } else if (a == "--font-dir") {
      if (!value(f.fontDir)) return false;
    } else {
      std::fprintf(stderr, "quillmere: unknown option %s\n", a.c_str());
      usage(stderr);
      return false;
    }
  }
  if (!f.screenshot.empty() && f.frames < 0) {
    std::fprintf(stderr, "quillmere: --screenshot needs --frames N\n");
    return false;
  }
  if (!f.screenshot.empty() && f.headless) {
    std::fprintf(stderr, "quillmere: --screenshot needs a window (drop --headless)\n");
    return false;
  }
  return true;
}

std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Saves live in the user's data directory, as desktop programs keep them.
std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/quillmere";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/quillmere";
  return (fs::temp_directory_path() / "quillmere").string();
}

bool isContentDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p / "config", ec);
}

std::string findContentDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("QM_CONTENT_DIR")) candidates.emplace_back(env);
  candidates.emplace_back(QM_CONTENT_DIR);
  fs::path bin = executableDir();
  candidates.push_back(bin / "content");
  candidates.push_back(bin / ".." / "content");
  candidates.push_back(bin / ".." / "share" / "quillmere" / "content");
  for (const auto& c : candidates)
    if (isContentDir(c)) return fs::weakly_canonical(c).string();
  return "";
}

// Mean and 99th percentile of the frame times, as fractions of 16.67 ms.
void printFrameSummary(std::vector<double>& ms) {
  if (ms.empty()) {
    std::printf("frame: mean 0.000, p99 0.000 of 16.67 ms\n");
    return;
  }
  double sum = 0;
  for (double v : ms) sum += v;
  std::sort(ms.begin(), ms.end());
  size_t idx = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1;
  idx = std::min(idx, ms.size() - 1);
  std::printf("frame: mean %.3f, p99 %.3f of 16.67 ms\n", sum / static_cast<double>(ms.size()) / kFrameBudgetMs,
              ms[idx] / kFrameBudgetMs);
}

// The running scene is past the loading screen and no scene change covers it.
bool SceneSettled() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  return scene != nullptr && engine::Director::getInstance()->getNextScene() == nullptr &&
         !SceneTransition::IsCovered() && scene->getName() != "SceneLoading" &&
         scene->getName() != "SceneTransitionMiddle";
}

}  // namespace

int main(int argc, char** argv) {
  Flags flags;
  if (!parse(argc, argv, flags)) return 2;

  std::string content = findContentDir(flags.contentDir);
  if (content.empty() || !isContentDir(content)) {
    std::fprintf(stderr, "quillmere: no content folder found%s%s; pass --content DIR\n",
                 flags.contentDir.empty() ? "" : " at ", flags.contentDir.c_str());
    return 2;
  }
  auto* files = engine::FileUtils::getInstance();
  files->setContentRoot(content);
  files->setWritablePath(flags.dataDir.empty() ? defaultDataDir() : flags.dataDir);
  // Two games saving into one folder would overwrite each other's progress.
  engine::DataFolderLock dataLock;
  {
    std::string error;
    if (!dataLock.acquire(files->getWritablePath(), &error)) {
      std::fprintf(stderr, "quillmere: %s\n", error.c_str());
      return 1;
    }
  }

  platform::DesktopHostSettings host;
  host.versionName = QM_VERSION;
  platform::RegisterDesktopHostMethods(host);

  engine::Director* director = engine::Director::getInstance();
  std::unique_ptr<engine::SdlBackend> window;
  if (!flags.headless) {
    engine::SdlBackendOptions options;
    options.windowWidth = flags.width;
    options.windowHeight = flags.height;
    options.fonts = engine::fontSettingsFromEnvironment(flags.fontDir);
    options.focusIsForeground = flags.frames < 0;
    std::string error;
    window = engine::SdlBackend::create(options, &error);
    if (!window) {
      std::fprintf(stderr, "quillmere: %s (try --headless)\n", error.c_str());
      return 1;
    }
    director->setBackend(window.get());
  }
  // Sound through the mixer when a device opens. Otherwise, muted or
  // headless, a silent device: its sounds end as they start, so they never
  // pile up to the limit of simultaneous sounds.
  bool silent = flags.mute || flags.headless;
  if (!silent) {
    std::string error;
    if (auto device = engine::SdlAudioDevice::create(&error)) {
      engine::AudioEngine::setDevice(std::move(device));
    } else {
      std::fprintf(stderr, "quillmere: %s; the game plays silently\n", error.c_str());
      silent = true;
    }
  }
  if (silent) engine::AudioEngine::setDevice(std::make_unique<engine::SilentAudioDevice>());

  if (flags.traceUi) UiTrace::SetSink([](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); });

  AppOptions app;
  app.levelId = flags.level;
  app.seed = flags.seed;
  app.scene = flags.scene;
  app.skipIntro = flags.skipIntro;
  // Nobody taps a headless run: its start prompt goes on by itself.
  app.autoStart = flags.headless;
  // A counted run shows the same frames on a fast and a slow machine.
  app.waitForLoading = flags.frames >= 0;
  if (!QuillmereAppEntry(app)) {
    std::fprintf(stderr, "quillmere: the game did not start\n");
    // The same way out as after a played session, so nothing is left behind.
    QuillmereAppExit();
    engine::AudioEngine::setDevice(nullptr);
    director->setBackend(nullptr);
    window.reset();
    return 1;
  }

  // F12 toggles the developer console while "ShowConsole" is on.
  AppConsole::InstallToggleKey();

  // Fixed 60 Hz steps: every frame advances the game by exactly 1/60 s; a
  // window run waits for the next tick, a slow machine just runs behind.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  using Clock = std::chrono::steady_clock;
  std::vector<double> frameMs;
  if (flags.frames > 0) frameMs.reserve(static_cast<size_t>(flags.frames));
  auto next = Clock::now();
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStep));
  bool startFailed = false;
  for (long frame = 0; flags.frames < 0 || frame < flags.frames; ++frame) {
    if (g_interrupted || (window && window->shouldQuit())) break;
    if (window && !flags.screenshot.empty() && frame == flags.frames - 1) window->requestScreenshot(flags.screenshot);
    // Once loaded and the first scene after the loading screen has settled.
    if (!flags.openWindow.empty() && SceneSettled()) {
      if (!OpenSideWindow(flags.openWindow) && !OpenMapWindow(flags.openWindow))
        std::fprintf(stderr, "quillmere: --open: no window \"%s\"\n", flags.openWindow.c_str());
      flags.openWindow.clear();
    }
    if (!flags.endLevel.empty() && LevelWindows::ForceEnd(flags.endLevel)) flags.endLevel.clear();
    auto start = Clock::now();
    director->mainLoop(static_cast<float>(kStep));
    if (QuillmereStartFailed()) {
      std::fprintf(stderr, "quillmere: the game did not start\n");
      startFailed = true;
      break;
    }
    if (flags.botMoves > 0 && RoundSimulator::TryBotMove()) --flags.botMoves;
    auto end = Clock::now();
    frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // Measured runs go as fast as they can; a headless run without a frame
    // count keeps real time like the window does.
    if (flags.fast || (flags.headless && flags.frames >= 0)) continue;
    next += step;
    if (end < next) std::this_thread::sleep_until(next);
    else if (end - next > step * 5) next = end;  // far behind: do not rush to catch up
  }

  int rc = startFailed ? 1 : 0;
  if (!startFailed && window && !flags.screenshot.empty()) {
    if (window->screenshotWritten()) std::printf("screenshot: %s\n", flags.screenshot.c_str());
    else rc = 1;
  }
  QuillmereAppExit();
  engine::AudioEngine::setDevice(nullptr);
  director->setBackend(nullptr);
  window.reset();
  if (flags.headless && flags.frames >= 0) printFrameSummary(frameMs);
  return rc;
}
