// quillmere-sim: plays a level headless with a bot, as fast as the
// processor allows, and reports each run and a summary.
//   quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json]
//   quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random] [--ui]
// Every level's end is answered the way a player would, by tapping the end
// windows' buttons: no extra steps are bought unless --buy-steps, and the
// lottery boxes are played only with --ui.
// A campaign plays "1", "2", ... on one profile, as a player advances, and
// stops at the first level it cannot win in K tries. With --ui it enters
// every level as a player does: a tap on its node on the world map, then on
// the start button, and the level's end brings it back to the map. With
// --upgrade it spends the growth materials after each win on the hero of
// the colour the next level needs most, and each level's line shows the
// grades. With --guides the levels' tutorials run, and the bot follows
// them: it taps each narration away and draws each step's connection.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/SceneNavigator.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/UiDriver.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "rewards/SceneLottery.h"
#include "rewards/UiLottery.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "common/GuideSwitch.h"
#include "guide/GuideBot.h"
#include "guide/LyrGameGuide.h"
#include "data/TableLevel.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"
#include "growth/UpgradeAdvisor.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameOutcome.h"
#include "player/UserData.h"
#include "worldmap/WorldMapDriver.h"
#include "worldmap/WorldMapSetup.h"

namespace {
struct Options {
  std::string content = QM_CONTENT_DIR;
  std::string level;
  long runs = 1;
  long seed = 1;
  std::string bot = "greedy";
  bool json = false;
  bool traceUi = false;
  bool campaign = false;
  bool buySteps = false;
  bool ui = false;  // the world map, its windows and the lottery, as a player
  bool upgrade = false;
  bool guides = false;  // the tutorials on, followed by the bot
  long attempts = 3;
  // Virtual seconds per frame: the game is event-driven, so long frames
  // play the same rules in fewer frames.
  float frame = 0.25f;
};

int Usage(const std::string& why) {
  std::cerr << "quillmere-sim: " << why << "\n"
            << "usage: quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json] [--trace-ui] [--buy-steps] [--ui] [--guides]\n"
            << "       quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random] [--ui] [--upgrade] [--trace-ui]\n";
  return 2;
}

bool ParseLong(const std::string& text, long& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != '\0') return false;
  out = v;
  return true;
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}
// Answers the end-of-level windows by tapping their buttons, one tap per
// frame at most, and says when the level has been left.
class EndDriver {
 public:
  explicit EndDriver(const Options& o) : o_(o) {}

  void Install() {
    SceneNavigator& nav = SceneNavigator::Get();
    lottery_ = nav.toLottery;
    worldMap_ = nav.toWorldMap;
    nav.toWorldMap = [this] { Leave(); };
    nav.toLevel = [this](const std::string&) { Leave(); };
    nav.toLottery = [this] {
      if (o_.ui && lottery_) lottery_();
      else Leave();
    };
  }
  void BeginRun() {
    left_ = false;
    lastTap_ = -1.0;
  }
  // The level closed check: true once the player has left the level.
  bool operator()() {
    if (left_) return true;
    engine::Director* director = engine::Director::getInstance();
    const double now = director->getTotalTime();
    // Give animations a moment between taps, as a finger would.
    if (lastTap_ >= 0.0 && now - lastTap_ < 0.5) return false;
    if (Step()) lastTap_ = now;
    return left_;
  }

 private:
  static engine::Node* Shown(engine::Node* root, const char* name) {
    if (root == nullptr) return nullptr;
    engine::Node* node = engine::ui::Helper::seekNodeByName(root, name);
    for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
      if (!n->isVisible()) return nullptr;
    }
    return node;
  }
  static bool Tap(engine::Node* node) {
    if (node == nullptr) return false;
    UiDriver::TapNode(node);
    return true;
  }
  bool Step() {
    if (SceneLottery* lottery = InstanceGlobalAccess<SceneLottery>::GetInstance()) {
      UiLottery* board = lottery->GetBoard();
      if (Singleton<UserData>::GetInstance()->GetLotteryChance() > 0) {
        if (board->IsSwitching()) return false;
        for (int i = 1; i <= UiLottery::kBoxes; ++i) {
          const std::string name = std::to_string(i);
          if (!board->IsOpened(name)) return Tap(board->GetBox(name));
        }
        return false;
      }
      return Tap(UiDriver::Find("btnExit"));
    }
    if (engine::Node* window = UiDriver::Find("UiDeadlockSolveFail")) return Tap(Shown(window, "btnOK"));
    if (engine::Node* window = UiDriver::Find("UiAddSteps")) {
      const bool affordable = Singleton<UserData>::GetInstance()->GetGolds() >= 10;
      if (o_.buySteps && affordable) {
        if (Tap(Shown(window, "btnAddSteps"))) return true;
      }
      return Tap(Shown(window, "btnExit"));
    }
    if (engine::Node* window = UiDriver::Find("UiFail")) {
      if (engine::Node* lottery = Shown(window, "lottery")) {
        // Its buttons come up only once a box is open.
        if (!failBoxOpened_) {
          for (const char* box : {"10", "11", "12"}) {
            if (engine::Node* b = Shown(lottery, box)) {
              failBoxOpened_ = true;
              return Tap(b);
            }
          }
        }
      }
      return Tap(Shown(window, "btnExit"));
    }
    if (engine::Node* window = UiDriver::Find("UiWin")) return Tap(Shown(window, "btnExit"));
    return false;
  }
  // Through the world map when the run plays the way a player does.
  void Leave() {
    left_ = true;
    failBoxOpened_ = false;
    if (o_.ui && worldMap_) worldMap_();
    else engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>());
  }

  const Options& o_;
  std::function<void()> lottery_;
  std::function<void()> worldMap_;
  bool left_ = false;
  bool failBoxOpened_ = false;
  double lastTap_ = -1.0;
};

EndDriver* g_driver = nullptr;

// What the last level's end handed out (the settlement's share included).
std::string Rewards() {
  const GameState* level = GameState::GetInstance();
  return "GrowthMaterial1 " + std::to_string(level->GrowthMaterial1Obtained) + ", GrowthMaterial2 " +
         std::to_string(level->GrowthMaterial2Obtained) + ", Gold " + std::to_string(level->GoldObtained) +
         ", Diamond " + std::to_string(level->DiamondsObtained) + ", LotteryChance " +
         std::to_string(level->LotteryChancesObtained);
}

// The board rules' counts, for the text lines and the JSON objects.
std::string StatsText(const PlayStats& s) {
  return ", explosions " + std::to_string(s.explosions) + ", cells exploded " + std::to_string(s.cellsExploded) +
         ", role skill throws " + std::to_string(s.roleSkillThrows) + ", enemy skill throws " +
         std::to_string(s.enemySkillThrows) + ", mechanism actions " + std::to_string(s.MechanismActions());
}
std::string StatsJson(const PlayStats& s) {
  return ",\"explosions\":" + std::to_string(s.explosions) + ",\"cells_exploded\":" + std::to_string(s.cellsExploded) +
         ",\"role_skill_throws\":" + std::to_string(s.roleSkillThrows) + ",\"enemy_skill_throws\":" +
         std::to_string(s.enemySkillThrows) + ",\"mechanism_actions\":" + std::to_string(s.MechanismActions());
}

// One attempt entered from the world map; the level's end goes back to it.
SimRunResult RunThroughMap(const std::string& level, const Options& o, long seed) {
  std::string why;
  SimRunResult r = RoundSimulator::RunStartedBy([&] { return WorldMapDriver::EnterLevel(level, o.frame, why); }, o.bot,
                                                seed, o.frame, 3600.0, true, false);
  if (r.outcome == "error" && !why.empty()) r.detail = why;
  if (!WorldMapDriver::WaitForMap(o.frame)) {
    r.outcome = "error";
    r.detail = "the level's end did not come back to the world map";
  }
  return r;
}

// The way a player goes on after a win: the level the win made current,
// or the next number when that level had been passed already.
bool NextLevel(const std::string& level, std::string& next) {
  const UserData* profile = Singleton<UserData>::GetInstance();
  next = profile->GetCurrentLevel();
  if (next == level || profile->GetPassedLevels().count(next) != 0) return CtrlGameEnd::NextLevelId(level, next);
  return true;
}

int RunCampaign(const Options& o) {
  if (o.ui) {
    if (!WorldMapSetup::OpenWorldMap() || !WorldMapDriver::WaitForMap(o.frame)) {
      std::cout << "campaign: the world map did not open\n";
      return 1;
    }
  }
  std::string level = "1";
  std::string reached;
  long run = 0;
  long wins = 0, softLocks = 0;
  PlayStats totals;
  bool failed = false;
  while (TableLevel::GetInstance()->Find(level) != nullptr) {
    reached = level;
    bool won = false;
    for (long a = 0; a < o.attempts && !won; ++a) {
      if (g_driver != nullptr) g_driver->BeginRun();
      SimRunResult r = o.ui ? RunThroughMap(level, o, o.seed + run++) : RoundSimulator::RunLevel(level, o.bot, o.seed + run++, o.frame);
      std::cout << "level " << level << " attempt " << a + 1 << ": " << r.outcome << ", steps " << r.stepsUsed
                << ", rounds " << r.rounds << StatsText(r.stats);
      totals.Add(r.stats);
      if (r.outcome == "win") ++wins;
      if (r.outcome == "softlock") ++softLocks;
      if (r.outcome == "win") std::cout << ", rewards " << Rewards();
      if (!r.detail.empty()) std::cout << " (" << r.detail << ")";
      if (o.upgrade && r.outcome == "win") {
        // Between levels, on the hero the next level needs most.
        std::string next;
        const CiLevel* row = NextLevel(level, next) ? TableLevel::GetInstance()->Find(next) : nullptr;
        const std::string hero = row != nullptr ? UpgradeAdvisor::MostUsefulRole(*row) : std::string();
        const int gained = hero.empty() ? 0 : UpgradeAdvisor::SpendOn(hero);
        if (gained > 0) std::cout << ", upgraded " << hero << " +" << gained;
      }
      if (o.upgrade) std::cout << ", grades " << UpgradeAdvisor::GradesText();
      std::cout << "\n";
      if (r.outcome == "softlock" || r.outcome == "error") failed = true;
      won = r.outcome == "win";
    }
    if (!won) break;
    std::string next;
    if (!NextLevel(level, next)) break;
    level = next;
    if (TableLevel::GetInstance()->Find(level) == nullptr) {
      std::cout << "campaign: every level won\n";
      break;
    }
  }
  std::cout << "level reached: " << (reached.empty() ? "none" : reached) << ", runs " << run << "\n";
  std::cout << "summary: runs " << run << ", wins " << wins << ", soft locks " << softLocks << StatsText(totals)
            << "\n";
  return failed ? 1 : 0;
}
// The game's own way out, then the scratch profile goes.
void Shutdown(const std::filesystem::path& dir) {
  engine::setLogSink(nullptr);
  RoundSimulator::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--content") {
      if (!value(o.content)) return Usage("--content needs a directory");
    } else if (a == "--level") {
      if (!value(o.level)) return Usage("--level needs an id");
    } else if (a == "--runs") {
      if (!value(v) || !ParseLong(v, o.runs) || o.runs < 1) return Usage("--runs needs a positive number");
    } else if (a == "--seed") {
      if (!value(v) || !ParseLong(v, o.seed)) return Usage("--seed needs a number");
    } else if (a == "--bot") {
      if (!value(o.bot) || (o.bot != "greedy" && o.bot != "random")) return Usage("--bot is greedy or random");
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--ui") {
      o.ui = true;
    } else if (a == "--attempts") {
      if (!value(v) || !ParseLong(v, o.attempts) || o.attempts < 1) return Usage("--attempts needs a positive number");
    } else if (a == "--buy-steps") {
      o.buySteps = true;
    } else if (a == "--guides") {
      o.guides = true;
    } else if (a == "--upgrade") {
      o.upgrade = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--trace-ui") {
      o.traceUi = true;
    } else if (a == "--help" || a == "-h") {
      Usage("help");
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (o.level.empty() && !o.campaign) return Usage("--level is required");
  if (o.upgrade && !o.campaign) return Usage("--upgrade goes with --campaign");
  if (o.ui && !o.campaign) return Usage("--ui plays the campaign (--campaign)");

  // Warnings and errors are gathered and listed once each at the end, so
  // content gaps show without drowning the report.
  std::mutex logMutex;
  std::map<std::string, long> problems;
  engine::setLogSink([&](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Warning && line.level != engine::LogLevel::Error) return;
    std::lock_guard<std::mutex> lock(logMutex);
    ++problems[line.category + ": " + line.message];
  });

  if (o.traceUi) UiTrace::SetSink([](const std::string& line) { std::cout << line << "\n"; });

  // A fresh profile for every invocation, removed afterwards.
  std::error_code ec;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path(ec) / ("quillmere-sim-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir, ec);
  if (!std::filesystem::create_directories(dir, ec)) {
    std::cerr << "quillmere-sim: cannot create " << dir << "\n";
    return 1;
  }
  // Nobody hears the runner: one-shot sounds end at once instead of piling
  // up against the limit of simultaneous sounds.
  engine::AudioEngine::setDevice(std::make_unique<engine::SilentAudioDevice>());
  std::string error;
  if (!RoundSimulator::PrepareGame(o.content, dir.string(), error)) {
    std::cerr << "quillmere-sim: " << error << "\n";
    Shutdown(dir);
    return 1;
  }
  if (o.guides) {
    GuideSwitch::SetOn(true);
    GuideBot::Install();
  }
  // The map first, so the end windows' exits can lead back to it.
  if (o.campaign && o.ui) WorldMapSetup::Install();
  // A run ends once its level is judged and its end windows answered.
  EndDriver driver(o);
  driver.Install();
  g_driver = &driver;
  RoundSimulator::SetLevelClosedCheck([&driver] { return GameOutcome::IsLevelClosed() && driver(); });
  if (o.campaign) {
    int code = RunCampaign(o);
    std::unique_lock<std::mutex> held(logMutex);
    for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
    std::cout.flush();
    std::cerr.flush();
    Shutdown(dir);
    return code;
  }

  long wins = 0, losses = 0, softLocks = 0, errors = 0, totalSteps = 0, totalRounds = 0;
  long taught = 0;  // runs whose tutorial ran to its end
  const bool guided = o.guides && LyrGameGuide::HasGuide(o.level);
  PlayStats totals;
  auto wallStart = std::chrono::steady_clock::now();
  for (long run = 0; run < o.runs; ++run) {
    driver.BeginRun();
    const int guidesBefore = LyrGameGuide::GetFinishedCount();
    SimRunResult r = RoundSimulator::RunLevel(o.level, o.bot, o.seed + run, o.frame, 3600.0, false);
    if (LyrGameGuide::GetFinishedCount() > guidesBefore) ++taught;
    if (r.outcome == "win") ++wins;
    else if (r.outcome == "loss") ++losses;
    else if (r.outcome == "softlock") ++softLocks;
    else ++errors;
    totalSteps += r.stepsUsed;
    totalRounds += r.rounds;
    totals.Add(r.stats);
    if (o.json) {
      std::cout << "{\"run\":" << run + 1 << ",\"outcome\":" << JsonText(r.outcome) << ",\"steps\":" << r.stepsUsed
                << ",\"rounds\":" << r.rounds << ",\"virtual_seconds\":" << Fixed(r.virtualSeconds, 2) << StatsJson(r.stats);
      if (r.outcome == "win") std::cout << ",\"rewards\":" << JsonText(Rewards());
      if (!r.detail.empty()) std::cout << ",\"detail\":" << JsonText(r.detail);
      if (!r.board.empty()) {
        std::cout << ",\"board\":[";
        for (size_t i = 0; i < r.board.size(); ++i) std::cout << (i ? "," : "") << JsonText(r.board[i]);
        std::cout << "]";
      }
      std::cout << "}\n";
    } else {
      std::cout << "run " << run + 1 << ": " << r.outcome << ", steps " << r.stepsUsed << ", rounds " << r.rounds
                << ", virtual seconds " << Fixed(r.virtualSeconds, 2) << StatsText(r.stats);
      if (r.outcome == "win") std::cout << ", rewards " << Rewards();
      if (!r.detail.empty()) std::cout << " (" << r.detail << ")";
      std::cout << "\n";
      for (const std::string& row : r.board) std::cout << "  |" << row << "|\n";
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double rate = wall > 0 ? static_cast<double>(totalRounds) / wall : 0.0;
  double meanSteps = static_cast<double>(totalSteps) / static_cast<double>(o.runs);
  // The wall-clock rate differs from one invocation to the next, so it goes
  // to the error stream: the standard output of a seed stays the same.
  std::unique_lock<std::mutex> held(logMutex);
  for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
  std::ostringstream rateText;
  rateText << Fixed(rate, 1);
  if (o.json) {
    std::cout << "{\"summary\":true,\"runs\":" << o.runs << ",\"wins\":" << wins << ",\"losses\":" << losses
              << ",\"soft_locks\":" << softLocks << ",\"errors\":" << errors
              << ",\"win_rate\":" << Fixed(static_cast<double>(wins) / static_cast<double>(o.runs), 3)
              << ",\"mean_steps\":" << Fixed(meanSteps, 2)
              << ",\"rounds\":" << totalRounds << StatsJson(totals) << "}\n";
    std::cerr << "{\"rounds_per_wall_second\":" << rateText.str() << "}\n";
  } else {
    std::cout << "summary: runs " << o.runs << ", wins " << wins << ", losses " << losses << ", win rate "
              << Fixed(100.0 * static_cast<double>(wins) / static_cast<double>(o.runs), 1) << "%, soft locks "
              << softLocks << ", errors " << errors << ", mean steps " << Fixed(meanSteps, 2) << ", rounds "
              << totalRounds << StatsText(totals) << "\n";
    std::cerr << "rounds per wall-clock second: " << rateText.str() << "\n";
  }
  if (guided) std::cout << "guides: tutorial completed in " << taught << " of " << o.runs << " runs\n";
  std::cout.flush();
  std::cerr.flush();
  Shutdown(dir);
  return softLocks > 0 || errors > 0 || (guided && taught < o.runs) ? 1 : 0;
}
