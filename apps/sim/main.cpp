// quillmere-sim: plays a level headless with a bot, as fast as the
// processor allows, and reports each run and a summary.
//   quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json]
//   quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random] [--upgrade]
// A campaign plays "1", "2", ... on one profile, as a player advances, and
// stops at the first level it cannot win in K tries. With --upgrade it
// spends the growth materials after each win on the hero of the colour the
// next level needs most, and each level's line shows the grades.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/TableLevel.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"
#include "growth/UpgradeAdvisor.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameOutcome.h"
#include "player/UserData.h"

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
  bool upgrade = false;
  long attempts = 3;
  // Virtual seconds per frame: the game is event-driven, so long frames
  // play the same rules in fewer frames.
  float frame = 0.25f;
};

int Usage(const std::string& why) {
  std::cerr << "quillmere-sim: " << why << "\n"
            << "usage: quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json] [--trace-ui]\n"
            << "       quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random] [--upgrade] [--trace-ui]\n";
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
// What the last level's end handed out (the settlement's share included).
std::string Rewards() {
  const GameState* level = GameState::GetInstance();
  return "GrowthMaterial1 " + std::to_string(level->GrowthMaterial1Obtained) + ", GrowthMaterial2 " +
         std::to_string(level->GrowthMaterial2Obtained) + ", Gold " + std::to_string(level->GoldObtained) +
         ", Diamond " + std::to_string(level->DiamondsObtained) + ", LotteryChance " +
         std::to_string(level->LotteryChancesObtained);
}

// The board rules' counts, for the text lines and the JSON objects.
std::string StatsText(const SimRunStats& s) {
  return ", role skill throws " + std::to_string(s.roleSkillThrows) + ", enemy skill throws " +
         std::to_string(s.enemySkillThrows) + ", mechanism actions " + std::to_string(s.mechanismActions);
}
std::string StatsJson(const SimRunStats& s) {
  return ",\"role_skill_throws\":" + std::to_string(s.roleSkillThrows) + ",\"enemy_skill_throws\":" +
         std::to_string(s.enemySkillThrows) + ",\"mechanism_actions\":" + std::to_string(s.mechanismActions);
}

// What the win window hands over when the player leaves it: the level's
// obtained items into the profile, saved. Used only when no window of the
// build did it, so nothing is counted twice.
void CreditWin() {
  const GameState* level = GameState::GetInstance();
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() + level->GrowthMaterial1Obtained);
  profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() + level->GrowthMaterial2Obtained);
  profile->SetGolds(profile->GetGolds() + level->GoldObtained);
  profile->SetDiamonds(profile->GetDiamonds() + level->DiamondsObtained);
  profile->Save();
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
  std::string level = "1";
  std::string reached;
  long run = 0;
  long wins = 0, softLocks = 0;
  SimRunStats totals;
  bool failed = false;
  while (TableLevel::GetInstance()->Find(level) != nullptr) {
    reached = level;
    bool won = false;
    for (long a = 0; a < o.attempts && !won; ++a) {
      const UserData* held = Singleton<UserData>::GetInstance();
      const int before[] = {held->GetGrowthMaterial1(), held->GetGrowthMaterial2(), held->GetGolds(),
                            held->GetDiamonds()};
      SimRunResult r = RoundSimulator::RunLevel(level, o.bot, o.seed + run++, o.frame);
      if (o.upgrade && r.outcome == "win") {
        const int after[] = {held->GetGrowthMaterial1(), held->GetGrowthMaterial2(), held->GetGolds(),
                             held->GetDiamonds()};
        if (std::equal(std::begin(before), std::end(before), std::begin(after))) CreditWin();
      }
      std::cout << "level " << level << " attempt " << a + 1 << ": " << r.outcome << ", steps " << r.stepsUsed
                << ", rounds " << r.rounds << StatsText(r.stats);
      totals += r.stats;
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
    } else if (a == "--upgrade") {
      o.upgrade = true;
    } else if (a == "--attempts") {
      if (!value(v) || !ParseLong(v, o.attempts) || o.attempts < 1) return Usage("--attempts needs a positive number");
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
    std::filesystem::remove_all(dir, ec);
    return 1;
  }
  // A run ends once its level is judged and a win is settled.
  RoundSimulator::SetLevelClosedCheck(GameOutcome::IsLevelClosed);
  if (o.campaign) {
    int code = RunCampaign(o);
    std::unique_lock<std::mutex> held(logMutex);
    for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
    std::cout.flush();
    std::cerr.flush();
    std::filesystem::remove_all(dir, ec);
    std::_Exit(code);
  }

  long wins = 0, losses = 0, softLocks = 0, errors = 0, totalSteps = 0, totalRounds = 0;
  SimRunStats totals;
  auto wallStart = std::chrono::steady_clock::now();
  for (long run = 0; run < o.runs; ++run) {
    SimRunResult r = RoundSimulator::RunLevel(o.level, o.bot, o.seed + run, o.frame, 3600.0, false);
    if (r.outcome == "win") ++wins;
    else if (r.outcome == "loss") ++losses;
    else if (r.outcome == "softlock") ++softLocks;
    else ++errors;
    totalSteps += r.stepsUsed;
    totalRounds += r.rounds;
    totals += r.stats;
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
  std::cout.flush();
  std::cerr.flush();
  std::filesystem::remove_all(dir, ec);
  // Leave without running the game's static teardown: the process is done.
  std::_Exit(softLocks > 0 || errors > 0 ? 1 : 0);
}
