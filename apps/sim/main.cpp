// quillmere-sim: plays a level headless with a bot, as fast as the
// processor allows, and reports each run and a summary.
//   quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random|lookahead] [--json]
//                 [--jobs N] [--shard K/N]
//   quillmere-sim [--json] --merge FILE...
//   quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random|lookahead] [--ui]
//   quillmere-sim [--content DIR] --campaign-report DIR [--runs N] [--jobs N] [--seed S] [--bot B]...
//                 [--levels ID,ID...] [--shard K/N]
//   quillmere-sim [--content DIR] --campaign-report DIR --merge RUNS.jsonl...
// Every level's end is answered the way a player would, by tapping the end
// windows' buttons: no extra steps are bought unless --buy-steps, and the
// lottery boxes are played only with --ui.
// Run i (from 0) is seeded with S + i and starts from the same fresh
// profile, so a run plays the same whichever process plays it: --jobs N
// spreads the runs over N worker processes, --shard K/N plays only runs
// K, K + N, K + 2N, ... (1 <= K <= N) for a batch scheduler, and --merge
// reads the --json lines of shards (concatenated or in separate files) and
// prints the summary of all of them. The output is the same for any N and
// any sharding.
// A campaign plays "1", "2", ... on one profile, as a player advances, and
// stops at the first level it cannot win in K tries. With --ui it enters
// every level as a player does: a tap on its node on the world map, then on
// the start button, and the level's end brings it back to the map. With
// --upgrade it spends the growth materials after each win on the hero of
// the colour the next level needs most, and each level's line shows the
// grades. With --guides the levels' tutorials run, and the bot follows
// them: it taps each narration away and draws each step's connection.
// A campaign report plays every numbered level (in campaign order; the
// first-run "Demo" is not part of the campaign) N times with each bot
// ("random", "greedy" and "lookahead", or those given with --bot) and
// writes DIR/balance.json, DIR/balance.md and DIR/balance.svg: the win
// rate with its 95% interval and the steps left on a win. Each level and
// bot is played like --level with --runs N, in --jobs worker processes;
// DIR/runs.jsonl keeps every run, so the reports of --shard slices can be
// merged into the whole one.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>

#include "ReportText.h"
#include "BalanceReport.h"
#include "app/SceneNavigator.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/UiDriver.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "rewards/SceneLeave.h"
#include "rewards/SceneLottery.h"
#include "rewards/UiLottery.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "common/GuideSwitch.h"
#include "guide/GuideBot.h"
#include "guide/LyrGameGuide.h"
#include "data/TableLevel.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "growth/UpgradeAdvisor.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameOutcome.h"
#include "player/UserData.h"
#include "worldmap/WorldMapDriver.h"
#include "startup/GameInstall.h"
#include "startup/StartupDriver.h"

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
  bool traceRounds = false;  // one line per round: board hash, hit points, steps, verdict
  bool guides = false;  // the tutorials on, followed by the bot
  bool listSlots = false;  // print every seam and whether the load filled it, then leave
  long attempts = 3;
  long jobs = 1;
  long shard = 1, shards = 1;    // this invocation plays slice `shard` of `shards`
  long worker = -1, workers = 1; // set in the worker processes of --jobs
  std::vector<std::string> merge;
  std::string report;                   // --campaign-report: the folder written
  std::vector<std::string> reportBots;  // as given with --bot
  std::vector<std::string> reportLevels;
  std::string frameText;                // --frame as given, for the workers
  std::vector<std::string> args;  // as given, for the workers
  // Virtual seconds per frame: the game is event-driven, so long frames
  // play the same rules in fewer frames.
  float frame = 0.25f;
};

int Usage(const std::string& why) {
  std::cerr << "quillmere-sim: " << why << "\n"
            << "usage: quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random|lookahead] [--json] [--trace-ui] [--buy-steps] [--trace-rounds] [--frame SECONDS] [--jobs N] [--shard K/N] [--guides]\n"
            << "       quillmere-sim [--json] --merge FILE...\n"
            << "       quillmere-sim [--content DIR] --list-slots\n"
            << "       quillmere-sim [--content DIR] --campaign [--attempts K] [--seed S] [--bot greedy|random|lookahead] [--ui] [--upgrade] [--trace-ui]\n"
            << "       quillmere-sim [--content DIR] --campaign-report DIR [--runs N] [--jobs N] [--seed S] [--bot B]... [--levels ID,...] [--shard K/N]\n"
            << "       quillmere-sim [--content DIR] --campaign-report DIR --merge RUNS.jsonl...\n"
            << "bots: greedy, random, lookahead\n";
  return 2;
}

bool ParseLong(const std::string& text, long& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != '\0') return false;
  out = v;
  return true;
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
    windows_.clear();
    found_.clear();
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
  // The named node under root, when it and every node above it are shown.
  // A window's buttons are looked up once: the driver asks for the same few
  // every frame until one shows. A remembered find stands while it keeps its
  // name and still hangs under root; a miss is looked for again.
  engine::Node* Shown(engine::Node* root, const char* name) {
    if (root == nullptr) return nullptr;
    Found* hit = nullptr;
    for (Found& f : found_) {
      if (f.root == root && std::strcmp(f.name, name) == 0) {
        hit = &f;
        break;
      }
    }
    engine::Node* node = hit != nullptr ? hit->node.get() : nullptr;
    bool under = false;
    bool shown = true;
    if (node != nullptr && node->getName() == name) {
      for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) shown = false;
        if (n == root) {
          under = true;
          break;
        }
      }
    }
    if (!under) {
      node = engine::ui::Helper::seekNodeByName(root, name);
      if (node == nullptr) return nullptr;
      if (hit != nullptr) hit->node = node;
      else found_.push_back(Found{root, name, engine::RefPtr<engine::Node>(node)});
      shown = true;
      for (engine::Node* n = node; n != root; n = n->getParent()) {
        if (!n->isVisible()) shown = false;
      }
    }
    if (!shown) return nullptr;
    for (engine::Node* n = root; n != nullptr; n = n->getParent()) {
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
    // The level's windows, looked up in one walk of the scene, again only
    // once another window has opened or one of them has closed.
    static const std::vector<std::string> kWindows = {"UiDeadlockSolveFail", "UiAddSteps", "UiFail", "UiWin"};
    const bool closed = std::any_of(windows_.begin(), windows_.end(), [](const engine::RefPtr<engine::Node>& w) {
      return w.get() != nullptr && w->getParent() == nullptr;
    });
    const bool found = std::any_of(windows_.begin(), windows_.end(),
                                   [](const engine::RefPtr<engine::Node>& w) { return w.get() != nullptr; });
    if (!found || closed || opens_ != UiTrace::Opens()) {
      opens_ = UiTrace::Opens();
      windows_.clear();
      found_.clear();
      for (engine::Node* window : UiDriver::FindEach(kWindows)) windows_.emplace_back(window);
    }
    engine::Node* windows[4] = {};
    for (size_t i = 0; i < windows_.size() && i < 4; ++i) windows[i] = windows_[i].get();
    if (engine::Node* window = windows[0]) return Tap(Shown(window, "btnOK"));
    if (engine::Node* window = windows[1]) {
      const bool affordable = Singleton<UserData>::GetInstance()->GetGolds() >= 10;
      if (o_.buySteps && affordable) {
        if (Tap(Shown(window, "btnAddSteps"))) return true;
      }
      return Tap(Shown(window, "btnExit"));
    }
    if (engine::Node* window = windows[2]) {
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
    if (engine::Node* window = windows[3]) return Tap(Shown(window, "btnExit"));
    return false;
  }
  // Through the world map when the run plays the way a player does.
  void Leave() {
    left_ = true;
    windows_.clear();
    found_.clear();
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
  std::vector<engine::RefPtr<engine::Node>> windows_;  // the last walk's finds
  unsigned long opens_ = 0;                           // UiTrace's count at that walk
  // Shown's finds under the current windows; the roots are held by windows_
  // or by an earlier find, so a root's address is not reused meanwhile.
  struct Found {
    engine::Node* root;
    const char* name;
    engine::RefPtr<engine::Node> node;
  };
  std::vector<Found> found_;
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

// What the summary adds up, from runs played here or read back from the
// --json lines of shards.
struct Tally {
  long runs = 0, wins = 0, losses = 0, softLocks = 0, errors = 0, steps = 0, rounds = 0;
  long winSteps = 0;  // steps used by the wins
  long explosions = 0, cellsExploded = 0, roleSkillThrows = 0, enemySkillThrows = 0, mechanismActions = 0;

  void Add(const std::string& outcome, long stepsUsed, long roundsPlayed, const PlayStats& s) {
    Count(outcome, stepsUsed, roundsPlayed);
    explosions += s.explosions;
    cellsExploded += s.cellsExploded;
    roleSkillThrows += s.roleSkillThrows;
    enemySkillThrows += s.enemySkillThrows;
    mechanismActions += s.MechanismActions();
  }
  void Count(const std::string& outcome, long stepsUsed, long roundsPlayed) {
    ++runs;
    if (outcome == "win") {
      ++wins;
      winSteps += stepsUsed;
    } else if (outcome == "loss") ++losses;
    else if (outcome == "softlock") ++softLocks;
    else ++errors;
    steps += stepsUsed;
    rounds += roundsPlayed;
  }
  void Add(const Tally& o) {
    runs += o.runs;
    wins += o.wins;
    losses += o.losses;
    softLocks += o.softLocks;
    errors += o.errors;
    steps += o.steps;
    winSteps += o.winSteps;
    rounds += o.rounds;
    explosions += o.explosions;
    cellsExploded += o.cellsExploded;
    roleSkillThrows += o.roleSkillThrows;
    enemySkillThrows += o.enemySkillThrows;
    mechanismActions += o.mechanismActions;
  }
  std::string Text() const {
    return ", explosions " + std::to_string(explosions) + ", cells exploded " + std::to_string(cellsExploded) +
           ", role skill throws " + std::to_string(roleSkillThrows) + ", enemy skill throws " +
           std::to_string(enemySkillThrows) + ", mechanism actions " + std::to_string(mechanismActions);
  }
  std::string Json() const {
    return ",\"explosions\":" + std::to_string(explosions) + ",\"cells_exploded\":" + std::to_string(cellsExploded) +
           ",\"role_skill_throws\":" + std::to_string(roleSkillThrows) + ",\"enemy_skill_throws\":" +
           std::to_string(enemySkillThrows) + ",\"mechanism_actions\":" + std::to_string(mechanismActions);
  }
  std::string Summary(bool json) const {
    const double n = runs > 0 ? static_cast<double>(runs) : 1.0;
    const double meanSteps = static_cast<double>(steps) / n;
    std::ostringstream out;
    if (json) {
      out << "{\"summary\":true,\"runs\":" << runs << ",\"wins\":" << wins << ",\"losses\":" << losses
          << ",\"soft_locks\":" << softLocks << ",\"errors\":" << errors
          << ",\"win_rate\":" << ReportText::Fixed(static_cast<double>(wins) / n, 3) << ",\"mean_steps\":" << ReportText::Fixed(meanSteps, 2)
          << ",\"rounds\":" << rounds << Json() << "}\n";
    } else {
      out << "summary: runs " << runs << ", wins " << wins << ", losses " << losses << ", win rate "
          << ReportText::Fixed(100.0 * static_cast<double>(wins) / n, 1) << "%, soft locks " << softLocks << ", errors " << errors
          << ", mean steps " << ReportText::Fixed(meanSteps, 2) << ", rounds " << rounds << Text() << "\n";
    }
    return out.str();
  }
};

// One run's lines, as printed.
std::string FormatRun(const Options& o, long run, const SimRunResult& r) {
  std::ostringstream out;
  if (o.json) {
    out << "{\"run\":" << run + 1 << ",\"outcome\":" << ReportText::Json(r.outcome) << ",\"steps\":" << r.stepsUsed
        << ",\"rounds\":" << r.rounds << ",\"virtual_seconds\":" << ReportText::Fixed(r.virtualSeconds, 2) << StatsJson(r.stats);
    if (r.outcome == "win") out << ",\"rewards\":" << ReportText::Json(Rewards());
    if (!r.detail.empty()) out << ",\"detail\":" << ReportText::Json(r.detail);
    if (!r.board.empty()) {
      out << ",\"board\":[";
      for (size_t i = 0; i < r.board.size(); ++i) out << (i ? "," : "") << ReportText::Json(r.board[i]);
      out << "]";
    }
    if (o.traceRounds) {
      out << ",\"trace\":[";
      for (size_t i = 0; i < r.trace.size(); ++i) out << (i ? "," : "") << ReportText::Json(r.trace[i]);
      out << "]";
    }
    out << "}\n";
  } else {
    out << "run " << run + 1 << ": " << r.outcome << ", steps " << r.stepsUsed << ", rounds " << r.rounds
        << ", virtual seconds " << ReportText::Fixed(r.virtualSeconds, 2) << StatsText(r.stats);
    if (r.outcome == "win") out << ", rewards " << Rewards();
    if (!r.detail.empty()) out << " (" << r.detail << ")";
    out << "\n";
    for (const std::string& row : r.board) out << "  |" << row << "|\n";
    for (const std::string& line : r.trace) out << "  " << line << "\n";
  }
  return out.str();
}

// The profile as it stands before the first run, so every run starts from
// it: what a run wins (a first pass, gold) must not change the next one.
// The throw-away profile lives in memory (its folder is not durable), so
// taking it and putting it back touches no file.
class ProfileSnapshot {
 public:
  void Take() {
    Singleton<UserData>::GetInstance()->Save();
    engine::UserDefault::getInstance()->flush();
    files_ = engine::FileUtils::getInstance()->getVolatileFiles();
  }
  void Restore() const {
    engine::FileUtils::getInstance()->setVolatileFiles(files_);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setFilePath(defaults->getFilePath());
    Singleton<UserData>::GetInstance()->Load();
  }

 private:
  std::map<std::string, std::string> files_;
};

// Whether this invocation plays run `run` (from 0): its shard's slice, and
// within it a worker's share.
bool Plays(const Options& o, long run) {
  if (run % o.shards != o.shard - 1) return false;
  if (o.worker < 0) return true;
  return (run / o.shards) % o.workers == o.worker;
}

// The text value of "key" in one of our own JSON lines ("" when absent).
bool JsonField(const std::string& line, const std::string& key, std::string& out) {
  const std::string tag = "\"" + key + "\":";
  size_t at = line.find(tag);
  if (at == std::string::npos) return false;
  at += tag.size();
  out.clear();
  if (at < line.size() && line[at] == '"') {
    for (size_t i = at + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        out += line[++i];
      } else if (line[i] == '"') {
        return true;
      } else {
        out += line[i];
      }
    }
    return false;
  }
  size_t end = at;
  while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
  out = line.substr(at, end - at);
  return !out.empty();
}

// The fields every --json run line carries (the run's number from 1).
struct RunLine {
  long run = 0;
  std::string outcome;
  long steps = 0;
  long rounds = 0;
};

bool ReadRunLine(const std::string& line, RunLine& out) {
  std::string run, steps, rounds;
  return JsonField(line, "run", run) && ParseLong(run, out.run) && JsonField(line, "outcome", out.outcome) &&
         JsonField(line, "steps", steps) && ParseLong(steps, out.steps) && JsonField(line, "rounds", rounds) &&
         ParseLong(rounds, out.rounds);
}

// Each line of each file, with the file and its line number; `each` returns
// a status other than 0 to stop there. 2 when a file cannot be read.
int ForEachLine(const std::vector<std::string>& files,
                const std::function<int(const std::string& file, long lineNo, const std::string& line)>& each) {
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) {
      std::cerr << "quillmere-sim: cannot read " << file << "\n";
      return 2;
    }
    std::string line;
    long lineNo = 0;
    while (std::getline(in, line)) {
      if (int status = each(file, ++lineNo, line); status != 0) return status;
    }
  }
  return 0;
}

int Merge(const Options& o) {
  Tally total;
  std::map<long, std::string> seen;  // run -> file, to catch a shard read twice
  const int status = ForEachLine(o.merge, [&](const std::string& file, long lineNo, const std::string& line) {
    if (line.rfind("{\"run\":", 0) != 0) return 0;  // summaries and anything else
    RunLine r;
    if (!ReadRunLine(line, r)) {
      std::cerr << "quillmere-sim: " << file << ":" << lineNo << ": not a run line\n";
      return 2;
    }
    auto [it, fresh] = seen.emplace(r.run, file);
    if (!fresh) {
      std::cerr << "quillmere-sim: run " << r.run << " appears twice (" << it->second << ", " << file << ":" << lineNo
                << ")\n";
      return 2;
    }
    Tally one;
    one.Count(r.outcome, r.steps, r.rounds);
    auto add = [&](const char* key, long& into) {
      std::string v;
      long n = 0;
      if (JsonField(line, key, v) && ParseLong(v, n)) into += n;
    };
    add("explosions", one.explosions);
    add("cells_exploded", one.cellsExploded);
    add("role_skill_throws", one.roleSkillThrows);
    add("enemy_skill_throws", one.enemySkillThrows);
    add("mechanism_actions", one.mechanismActions);
    total.Add(one);
    return 0;
  });
  if (status != 0) return status;
  if (total.runs == 0) {
    std::cerr << "quillmere-sim: no run lines in the merged files (they come from --json)\n";
    return 2;
  }
  std::cout << total.Summary(o.json);
  return total.softLocks > 0 || total.errors > 0 ? 1 : 0;
}

// What a worker hands back: per run a header line with its numbers and the
// size of its printed block, then the block; the log lines at the end.
void SendRun(long run, const SimRunResult& r, const std::string& block) {
  std::cout << "@run " << run << " " << r.outcome << " " << r.stepsUsed << " " << r.rounds << " " << r.stats.explosions
            << " " << r.stats.cellsExploded << " " << r.stats.roleSkillThrows << " " << r.stats.enemySkillThrows << " "
            << r.stats.MechanismActions() << " " << block.size() << "\n"
            << block;
}

struct WorkerOutput {
  std::string buffer;
  size_t used = 0;
};

// Plays the runs in o.jobs worker processes (this program again, each with
// its own profile) and prints their blocks in run order. False when a
// worker could not be started or died.
bool RunWorkers(const Options& o, Tally& total, std::map<std::string, long>& problems, std::ostream* out = &std::cout) {
  std::vector<pid_t> pids;
  std::vector<int> fds;
  for (long w = 0; w < o.jobs; ++w) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return false;
    std::vector<std::string> args{"quillmere-sim"};
    for (const std::string& a : o.args) args.push_back(a);
    args.push_back("--worker");
    args.push_back(std::to_string(w) + "/" + std::to_string(o.jobs));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addclose(&actions, pipefd[1]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    if (rc != 0) {
      ::close(pipefd[0]);
      std::cerr << "quillmere-sim: cannot start a worker: " << std::strerror(rc) << "\n";
      return false;
    }
    pids.push_back(pid);
    fds.push_back(pipefd[0]);
  }
  // Blocks wait here until every earlier run has been printed.
  std::map<long, std::string> pending;
  long next = 0;
  auto flush = [&] {
    for (;;) {
      while (next < o.runs && !Plays(o, next)) ++next;
      auto it = pending.find(next);
      if (it == pending.end()) return;
      if (out != nullptr) *out << it->second;
      pending.erase(it);
      ++next;
    }
  };
  std::vector<WorkerOutput> outputs(fds.size());
  std::vector<pollfd> polls;
  for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
  size_t open = fds.size();
  bool ok = true;
  char chunk[65536];
  while (open > 0) {
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (size_t i = 0; i < polls.size(); ++i) {
      if (polls[i].fd < 0 || (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      ssize_t n = ::read(polls[i].fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(polls[i].fd);
        polls[i].fd = -1;
        --open;
        continue;
      }
      WorkerOutput& out = outputs[i];
      out.buffer.append(chunk, static_cast<size_t>(n));
      // Take every complete message.
      for (;;) {
        size_t eol = out.buffer.find('\n', out.used);
        if (eol == std::string::npos) break;
        std::istringstream head(out.buffer.substr(out.used, eol - out.used));
        std::string kind;
        head >> kind;
        size_t bytes = 0;
        if (kind == "@run") {
          long run = 0, steps = 0, rounds = 0;
          std::string outcome;
          Tally one;
          head >> run >> outcome >> steps >> rounds >> one.explosions >> one.cellsExploded >> one.roleSkillThrows >>
              one.enemySkillThrows >> one.mechanismActions >> bytes;
          if (out.buffer.size() < eol + 1 + bytes) break;
          one.Count(outcome, steps, rounds);
          total.Add(one);
          pending[run] = out.buffer.substr(eol + 1, bytes);
        } else if (kind == "@log") {
          long count = 0;
          head >> count >> bytes;
          if (out.buffer.size() < eol + 1 + bytes) break;
          problems[out.buffer.substr(eol + 1, bytes)] += count;
        }
        out.used = eol + 1 + bytes;
      }
      if (out.used > 0) {
        out.buffer.erase(0, out.used);
        out.used = 0;
      }
      flush();
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) ok = false;
  }
  long expected = 0;
  for (long run = 0; run < o.runs; ++run) expected += Plays(o, run) ? 1 : 0;
  if (total.runs != expected) {
    std::cerr << "quillmere-sim: the workers reported " << total.runs << " of " << expected << " runs\n";
    ok = false;
  }
  return ok;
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

// A fresh player's start: the loading screen's prompt, the intro's cards
// and the demo level with its lent heroes, whose end leads to the map.
bool PlayFirstRun(const Options& o) {
  std::string why;
  SimRunResult r = RoundSimulator::RunStartedBy([&] { return StartupDriver::TapThroughStart(o.frame, why); }, o.bot,
                                                o.seed, o.frame, 3600.0, true, false);
  std::cout << "level Demo attempt 1: " << r.outcome << ", steps " << r.stepsUsed << ", rounds " << r.rounds
            << StatsText(r.stats);
  if (r.outcome == "error" && !why.empty()) r.detail = why;
  if (!r.detail.empty()) std::cout << " (" << r.detail << ")";
  std::cout << "\n";
  return r.outcome != "error" && r.outcome != "softlock";
}

int RunCampaign(const Options& o) {
  if (o.ui) {
    if (!PlayFirstRun(o) || !WorldMapDriver::WaitForMap(o.frame)) {
      std::cout << "campaign: the first run did not reach the world map\n";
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
// The numbered levels in the order a player meets them ("Demo" is the
// first run's, played with lent heroes, and is not part of the campaign),
// or those asked for with --levels.
bool ReportLevels(const Options& o, std::vector<std::string>& ids, std::string& error) {
  if (!o.reportLevels.empty()) {
    for (const std::string& id : o.reportLevels) {
      if (TableLevel::GetInstance()->Find(id) == nullptr) {
        error = "--levels: no level " + id;
        return false;
      }
    }
    ids = o.reportLevels;
    return true;
  }
  for (const auto& [id, row] : *TableLevel::GetInstance())
    if (!id.empty() && id.size() < 10 && id.find_first_not_of("0123456789") == std::string::npos) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) { return std::stol(a) < std::stol(b); });
  if (ids.empty()) error = "the Level table has no numbered level";
  return !ids.empty();
}

// A report's run as DIR/runs.jsonl keeps it: the runner's --json run line
// with the level and the bot in front, so shards of a report can be merged.
std::string ReportRunLine(const std::string& level, const std::string& bot, const std::string& runLine) {
  return "{\"level\":" + ReportText::Json(level) + ",\"bot\":" + ReportText::Json(bot) + "," + runLine.substr(1);
}

BalanceCell CellOf(const Tally& t, int levelSteps) {
  BalanceCell cell;
  cell.runs = t.runs;
  cell.wins = t.wins;
  cell.losses = t.losses;
  cell.softLocks = t.softLocks;
  cell.errors = t.errors;
  // Steps left on a win: the level's steps less those the win used.
  cell.stepsLeftOnWins = t.wins * levelSteps - t.winSteps;
  return cell;
}

void PrintCell(const std::string& level, const std::string& bot, const BalanceCell& cell) {
  const WinInterval ci = cell.Interval();
  std::cout << "level " << level << " " << bot << ": runs " << cell.runs << ", wins " << cell.wins << ", win rate "
            << ReportText::Fixed(100.0 * cell.WinRate(), 1) << "% (" << ReportText::Fixed(100.0 * ci.low, 1) << "-" << ReportText::Fixed(100.0 * ci.high, 1)
            << "), steps left on a win " << (cell.HasWins() ? ReportText::Fixed(cell.MeanStepsLeft(), 2) : std::string("-"))
            << ", soft locks " << cell.softLocks << ", errors " << cell.errors << "\n";
  std::cout.flush();
}

int WriteReport(const std::string& folder, const BalanceReport& report, const std::string& runLines) {
  const std::filesystem::path dir(folder);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"balance.json", report.Json()},
                                   {"balance.md", report.Markdown("balance.svg")},
                                   {"balance.svg", report.Svg()},
                                   {"runs.jsonl", runLines}}) {
    if (!engine::writeFileAtomic((dir / name).string(), text)) {
      std::cerr << "quillmere-sim: cannot write " << (dir / name).string() << "\n";
      return 2;
    }
  }
  std::cout << "report: " << (dir / "balance.json").string() << ", " << (dir / "balance.md").string() << ", "
            << (dir / "balance.svg").string() << "\n";
  for (const BalanceLevel& level : report.levels)
    for (const BalanceCell& c : level.cells)
      if (c.softLocks > 0 || c.errors > 0) return 1;
  return 0;
}

std::string ReportHeader(long runs, long seed, long shard, long shards) {
  return "{\"campaign_report\":true,\"runs\":" + std::to_string(runs) + ",\"seed\":" + std::to_string(seed) +
         ",\"shard\":\"" + std::to_string(shard) + "/" + std::to_string(shards) + "\"}\n";
}

// The shards' runs.jsonl files, checked to hold every run of every level
// and bot exactly once, written as one report.
int MergeReport(const Options& o) {
  long runs = -1, seed = 0;
  std::vector<std::string> levels, bots;
  std::map<std::pair<std::string, std::string>, Tally> cells;
  std::map<std::tuple<std::string, std::string, long>, std::string> seen;
  std::map<std::tuple<std::string, std::string, long>, std::string> lines;
  const int status = ForEachLine(o.merge, [&](const std::string& file, long lineNo, const std::string& line) {
    const std::string where = file + ":" + std::to_string(lineNo);
    std::string v;
    if (line.rfind("{\"campaign_report\":", 0) == 0) {
      long r = 0, s = 0;
      if (!JsonField(line, "runs", v) || !ParseLong(v, r) || !JsonField(line, "seed", v) || !ParseLong(v, s)) {
        std::cerr << "quillmere-sim: " << where << ": not a report header\n";
        return 2;
      }
      if (runs >= 0 && (r != runs || s != seed)) {
        std::cerr << "quillmere-sim: " << where << ": another report (runs " << r << ", seed " << s << " against runs "
                  << runs << ", seed " << seed << ")\n";
        return 2;
      }
      runs = r;
      seed = s;
      return 0;
    }
    if (line.rfind("{\"level\":", 0) != 0) return 0;
    std::string level, bot;
    RunLine one;
    if (!JsonField(line, "level", level) || !JsonField(line, "bot", bot) || !ReadRunLine(line, one)) {
      std::cerr << "quillmere-sim: " << where << ": not a report run line\n";
      return 2;
    }
    const long n = one.run;
    auto [it, fresh] = seen.emplace(std::make_tuple(level, bot, n), where);
    if (!fresh) {
      std::cerr << "quillmere-sim: level " << level << " " << bot << " run " << n << " appears twice (" << it->second
                << ", " << where << ")\n";
      return 2;
    }
    if (TableLevel::GetInstance()->Find(level) == nullptr) {
      std::cerr << "quillmere-sim: " << where << ": no level " << level << " in this content\n";
      return 2;
    }
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
    if (std::find(bots.begin(), bots.end(), bot) == bots.end()) bots.push_back(bot);
    cells[{level, bot}].Count(one.outcome, one.steps, one.rounds);
    lines[{level, bot, n}] = line;
    return 0;
  });
  if (status != 0) return status;
  if (runs < 0 || levels.empty()) {
    std::cerr << "quillmere-sim: no report in the merged files (they are a report's runs.jsonl)\n";
    return 2;
  }
  BalanceReport report;
  report.runs = runs;
  report.seed = seed;
  report.bots = bots;
  for (const std::string& id : levels) {
    BalanceLevel level;
    level.id = id;
    level.steps = TableLevel::GetInstance()->Find(id)->Steps;
    for (const std::string& bot : bots) {
      const Tally& t = cells[{id, bot}];
      if (t.runs != runs) {
        std::cerr << "quillmere-sim: level " << id << " " << bot << ": " << t.runs << " of " << runs
                  << " runs in the merged files (a shard missing?)\n";
        return 2;
      }
      level.cells.push_back(CellOf(t, level.steps));
      PrintCell(id, bot, level.cells.back());
    }
    report.levels.push_back(level);
  }
  std::string runLines = ReportHeader(runs, seed, 1, 1);
  for (const std::string& id : levels)
    for (const std::string& bot : bots)
      for (long n = 1; n <= runs; ++n) runLines += lines[{id, bot, n}] + "\n";
  return WriteReport(o.report, report, runLines);
}

// Plays every level of the campaign with each bot and writes the balance
// report. The runs of one level and bot are those of --level ID --bot B
// --runs N --seed S (and --shard K/N): in-process, or spread over --jobs
// workers.
int RunReport(const Options& o, ProfileSnapshot& fresh, std::map<std::string, long>& problems,
              std::mutex& logMutex) {
  if (!o.merge.empty()) return MergeReport(o);
  BalanceReport report;
  report.seed = o.seed;
  report.bots = o.reportBots.empty() ? std::vector<std::string>{"random", "greedy", "lookahead"} : o.reportBots;
  std::vector<std::string> ids;
  std::string error;
  if (!ReportLevels(o, ids, error)) {
    std::cerr << "quillmere-sim: " << error << "\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.report, ec);
  if (!std::filesystem::is_directory(o.report, ec)) {
    std::cerr << "quillmere-sim: cannot create " << o.report << "\n";
    return 2;
  }
  // A shard's report holds its slice of the runs.
  for (long run = 0; run < o.runs; ++run) report.runs += Plays(o, run) ? 1 : 0;
  std::string runLines = ReportHeader(o.runs, o.seed, o.shard, o.shards);
  Options asJson = o;
  asJson.json = true;
  bool ok = true;
  bool first = true;
  for (const std::string& id : ids) {
    BalanceLevel level;
    level.id = id;
    level.steps = TableLevel::GetInstance()->Find(id)->Steps;
    for (const std::string& bot : report.bots) {
      Tally tally;
      std::ostringstream blocks;
      if (o.jobs > 1) {
        Options one = asJson;
        one.level = id;
        one.bot = bot;
        one.args = {"--content", o.content, "--level", id, "--bot", bot, "--runs", std::to_string(o.runs), "--seed",
                    std::to_string(o.seed), "--json"};
        if (o.shards > 1) one.args.insert(one.args.end(), {"--shard", std::to_string(o.shard) + "/" + std::to_string(o.shards)});
        if (!o.frameText.empty()) one.args.insert(one.args.end(), {"--frame", o.frameText});
        if (o.buySteps) one.args.push_back("--buy-steps");
        std::map<std::string, long> heard;
        if (!RunWorkers(one, tally, heard, &blocks)) ok = false;
        std::lock_guard<std::mutex> lock(logMutex);
        for (const auto& [text, count] : heard) problems[text] += count;
      } else {
        for (long run = 0; run < o.runs; ++run) {
          if (!Plays(o, run)) continue;
          if (!first) fresh.Restore();
          first = false;
          if (g_driver != nullptr) g_driver->BeginRun();
          SimRunResult r = RoundSimulator::RunLevel(id, bot, o.seed + run, o.frame, 3600.0, false);
          tally.Count(r.outcome, r.stepsUsed, r.rounds);
          blocks << FormatRun(asJson, run, r);
        }
      }
      std::istringstream runs(blocks.str());
      for (std::string line; std::getline(runs, line);)
        if (line.rfind("{\"run\":", 0) == 0) runLines += ReportRunLine(id, bot, line) + "\n";
      level.cells.push_back(CellOf(tally, level.steps));
      PrintCell(id, bot, level.cells.back());
    }
    report.levels.push_back(level);
  }
  const int written = WriteReport(o.report, report, runLines);
  return !ok || written == 2 ? 2 : written;
}

// The game's own way out, then the scratch profile goes. Its files lived
// in memory and nothing reads them from disk, so none is written out.
void Shutdown(const std::filesystem::path& dir) {
  engine::setLogSink(nullptr);
  RoundSimulator::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  auto slice = [](const std::string& text, long& k, long& n) {
    const size_t slash = text.find('/');
    return slash != std::string::npos && ParseLong(text.substr(0, slash), k) && ParseLong(text.substr(slash + 1), n);
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--jobs") {
      std::string v = i + 1 < argc ? argv[++i] : "";
      if (!ParseLong(v, o.jobs) || o.jobs < 1 || o.jobs > 256) return Usage("--jobs needs a number from 1 to 256");
      continue;
    }
    if (a == "--worker") {
      std::string v = i + 1 < argc ? argv[++i] : "";
      if (!slice(v, o.worker, o.workers) || o.workers < 1 || o.worker < 0 || o.worker >= o.workers)
        return Usage("--worker is internal (J/N)");
      continue;
    }
    if (a == "--merge") {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.merge.push_back(argv[++i]);
      if (o.merge.empty()) return Usage("--merge needs files");
      continue;
    }
    o.args.push_back(a);
    if (a == "--shard") {
      std::string v = i + 1 < argc ? argv[++i] : "";
      o.args.push_back(v);
      if (!slice(v, o.shard, o.shards) || o.shards < 1 || o.shard < 1 || o.shard > o.shards)
        return Usage("--shard needs K/N with 1 <= K <= N");
      continue;
    }
    // Values are passed on to the workers as given.
    if (i + 1 < argc && (a == "--content" || a == "--level" || a == "--runs" || a == "--seed" || a == "--bot" ||
                         a == "--attempts" || a == "--frame")) {
      o.args.push_back(argv[i + 1]);
    }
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
      if (!value(o.bot) || (o.bot != "greedy" && o.bot != "random" && o.bot != "lookahead"))
        return Usage("--bot is greedy, random or lookahead");
      if (std::find(o.reportBots.begin(), o.reportBots.end(), o.bot) == o.reportBots.end()) o.reportBots.push_back(o.bot);
    } else if (a == "--campaign-report") {
      if (!value(o.report) || o.report.empty()) return Usage("--campaign-report needs a directory");
    } else if (a == "--levels") {
      if (!value(v) || v.empty()) return Usage("--levels needs level ids, comma-separated");
      std::stringstream ids(v);
      for (std::string id; std::getline(ids, id, ',');)
        if (!id.empty()) o.reportLevels.push_back(id);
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
    } else if (a == "--trace-rounds") {
      o.traceRounds = true;
    } else if (a == "--frame") {
      char* end = nullptr;
      if (!value(v)) return Usage("--frame needs seconds");
      o.frameText = v;
      o.frame = std::strtof(v.c_str(), &end);
      if (end == nullptr || *end != '\0' || !(o.frame > 0.f) || o.frame > 1.f) return Usage("--frame needs seconds in (0, 1]");
    } else if (a == "--trace-ui") {
      o.traceUi = true;
    } else if (a == "--list-slots") {
      o.listSlots = true;
    } else if (a == "--help" || a == "-h") {
      Usage("help");
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (!o.merge.empty() && o.report.empty()) {
    if (!o.level.empty() || o.campaign) return Usage("--merge only reads the files it is given");
    return Merge(o);
  }
  const bool reporting = !o.report.empty();
  if (reporting && (o.campaign || !o.level.empty())) return Usage("--campaign-report plays every level: no --level or --campaign");
  if (reporting && !o.merge.empty() && (o.shards > 1 || o.jobs > 1 || !o.reportLevels.empty()))
    return Usage("--campaign-report with --merge only reads the shards' runs.jsonl");
  if (reporting && (o.guides || o.ui || o.traceRounds || o.json)) return Usage("--campaign-report takes --runs, --jobs, --seed, --bot, --levels");
  if (!o.reportLevels.empty() && !reporting) return Usage("--levels goes with --campaign-report");
  if (o.level.empty() && !o.campaign && !reporting && !o.listSlots) return Usage("--level is required");
  if (o.upgrade && !o.campaign) return Usage("--upgrade goes with --campaign");
  if (o.campaign && (o.jobs > 1 || o.shards > 1)) return Usage("a campaign plays on one profile: no --jobs or --shard");
  if (o.ui && !o.campaign) return Usage("--ui plays the campaign (--campaign)");
  if (o.guides && o.jobs > 1) return Usage("--guides counts its tutorials in one process: no --jobs");

  // Warnings and errors are gathered and listed once each at the end, so
  // content gaps show without drowning the report.
  std::mutex logMutex;
  std::map<std::string, long> problems;
  engine::setLogSink([&](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Warning && line.level != engine::LogLevel::Error) return;
    std::lock_guard<std::mutex> lock(logMutex);
    ++problems[line.category + ": " + line.message];
  });

  if (!o.campaign && !reporting && o.jobs > 1 && o.worker < 0) {
    // The workers play; this process only gathers and prints.
    Tally total;
    auto wallStart = std::chrono::steady_clock::now();
    const bool ok = RunWorkers(o, total, problems);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
    std::cout << total.Summary(o.json);
    const std::string rate = ReportText::Fixed(wall > 0 ? static_cast<double>(total.rounds) / wall : 0.0, 1);
    if (o.json) std::cerr << "{\"rounds_per_wall_second\":" << rate << "}\n";
    else std::cerr << "rounds per wall-clock second: " << rate << "\n";
    std::cout.flush();
    std::cerr.flush();
    return !ok ? 2 : total.softLocks > 0 || total.errors > 0 ? 1 : 0;
  }

  RoundSimulator::SetRoundTrace(o.traceRounds);
  // In a level's runs the interface's lines go with the run they belong
  // to, so the output reads the same however the runs are spread.
  static std::string uiLines;
  if (o.traceUi) {
    if (o.campaign) UiTrace::SetSink([](const std::string& line) { std::cout << line << "\n"; });
    else UiTrace::SetSink([](const std::string& line) { uiLines += line + "\n"; });
  }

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
  // Nothing in the throw-away profile is worth a disk flush. A campaign
  // played as a player starts from the loading screen, as
  // the game does; the other runs load at once, without frames.
  const bool fromLoading = o.campaign && o.ui;
  const bool ready = fromLoading ? StartupDriver::Launch(o.content, dir.string(), o.seed, error) &&
                                       StartupDriver::WaitForStartPrompt(o.frame)
                                 : RoundSimulator::PrepareGame(o.content, dir.string(), error, false);
  if (!ready) {
    std::cerr << "quillmere-sim: " << (error.empty() ? "the loading screen did not finish" : error) << "\n";
    Shutdown(dir);
    return 1;
  }
  if (o.listSlots) {
    // What the load installed, before the runner puts its own driver in.
    std::cout << DescribeSlots();
    const bool complete = MissingSlots().empty();
    Shutdown(dir);
    return complete ? 0 : 1;
  }
  if (o.guides) {
    GuideSwitch::SetOn(true);
    GuideBot::Install();
  }
  // A run ends once its level is judged and its end windows answered.
  EndDriver driver(o);
  driver.Install();
  g_driver = &driver;
  GameplaySlots::Get().levelClosed = [&driver] { return GameOutcome::IsLevelClosed() && driver(); };
  // The campaign's and the report's way out: the gathered log, then the
  // profile folder goes.
  auto finish = [&](int code) {
    std::unique_lock<std::mutex> held(logMutex);
    for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
    std::cout.flush();
    std::cerr.flush();
    Shutdown(dir);
    return code;
  };
  if (o.campaign) return finish(RunCampaign(o));

  // Run after run builds the same level: its pieces and heroes come back
  // out of the pools instead of being made again.
  SceneLeave::SetPoolsKept(true);
  // Every run starts from the profile as it is now.
  ProfileSnapshot fresh;
  fresh.Take();
  if (reporting) return finish(RunReport(o, fresh, problems, logMutex));
  // What comes before the first run is told once, with the first run.
  if (o.worker > 0) uiLines.clear();
  Tally total;
  long taught = 0, played = 0;  // runs whose tutorial ran to its end, of those played here
  const bool guided = o.guides && LyrGameGuide::HasGuide(o.level);
  auto wallStart = std::chrono::steady_clock::now();
  bool first = true;
  for (long run = 0; run < o.runs; ++run) {
    if (!Plays(o, run)) continue;
    if (!first) fresh.Restore();
    first = false;
    driver.BeginRun();
    const int guidesBefore = LyrGameGuide::GetFinishedCount();
    SimRunResult r = RoundSimulator::RunLevel(o.level, o.bot, o.seed + run, o.frame, 3600.0, false);
    if (LyrGameGuide::GetFinishedCount() > guidesBefore) ++taught;
    ++played;
    total.Add(r.outcome, r.stepsUsed, r.rounds, r.stats);
    std::string block = uiLines + FormatRun(o, run, r);
    uiLines.clear();
    if (o.worker >= 0) {
      SendRun(run, r, block);
    } else {
      std::cout << block;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double rate = wall > 0 ? static_cast<double>(total.rounds) / wall : 0.0;
  // The wall-clock rate differs from one invocation to the next, so it goes
  // to the error stream: the standard output of a seed stays the same.
  std::unique_lock<std::mutex> held(logMutex);
  if (o.worker >= 0) {
    for (auto& [text, count] : problems) std::cout << "@log " << count << " " << text.size() << "\n" << text;
  } else {
    for (auto& [text, count] : problems) std::cerr << "log (" << count << "x) " << text << "\n";
    std::cout << total.Summary(o.json);
    if (o.json) std::cerr << "{\"rounds_per_wall_second\":" << ReportText::Fixed(rate, 1) << "}\n";
    else std::cerr << "rounds per wall-clock second: " << ReportText::Fixed(rate, 1) << "\n";
  }
  if (guided && o.worker < 0) std::cout << "guides: tutorial completed in " << taught << " of " << played << " runs\n";
  std::cout.flush();
  std::cerr.flush();
  Shutdown(dir);
  return total.softLocks > 0 || total.errors > 0 || (guided && taught < played) ? 1 : 0;
}
