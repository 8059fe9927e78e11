// quillmere-sim: plays a level headless with a bot, as fast as the
// processor allows, and reports each run and a summary.
//   quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/Log.h"
#include "gameplay/RoundSimulator.h"

namespace {
struct Options {
  std::string content = QM_CONTENT_DIR;
  std::string level;
  long runs = 1;
  long seed = 1;
  std::string bot = "greedy";
  bool json = false;
  // Virtual seconds per frame: the game is event-driven, so long frames
  // play the same rules in fewer frames.
  float frame = 0.25f;
};

int Usage(const std::string& why) {
  std::cerr << "quillmere-sim: " << why << "\n"
            << "usage: quillmere-sim [--content DIR] --level ID [--runs N] [--seed S] [--bot greedy|random] [--json]\n";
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
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--help" || a == "-h") {
      Usage("help");
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (o.level.empty()) return Usage("--level is required");

  // Warnings and errors are gathered and listed once each at the end, so
  // content gaps show without drowning the report.
  std::mutex logMutex;
  std::map<std::string, long> problems;
  engine::setLogSink([&](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Warning && line.level != engine::LogLevel::Error) return;
    std::lock_guard<std::mutex> lock(logMutex);
    ++problems[line.category + ": " + line.message];
  });

  // A fresh profile for every invocation, removed afterwards.
  std::error_code ec;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path(ec) / ("quillmere-sim-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir, ec);
  if (!std::filesystem::create_directories(dir, ec)) {
    std::cerr << "quillmere-sim: cannot create " << dir << "\n";
    return 1;
  }
  std::string error;
  if (!RoundSimulator::PrepareGame(o.content, dir.string(), error)) {
    std::cerr << "quillmere-sim: " << error << "\n";
    std::filesystem::remove_all(dir, ec);
    return 1;
  }

  long wins = 0, losses = 0, softLocks = 0, errors = 0, totalSteps = 0, totalRounds = 0;
  auto wallStart = std::chrono::steady_clock::now();
  for (long run = 0; run < o.runs; ++run) {
    SimRunResult r = RoundSimulator::RunLevel(o.level, o.bot, o.seed + run, o.frame);
    if (r.outcome == "win") ++wins;
    else if (r.outcome == "loss") ++losses;
    else if (r.outcome == "softlock") ++softLocks;
    else ++errors;
    totalSteps += r.stepsUsed;
    totalRounds += r.rounds;
    if (o.json) {
      std::cout << "{\"run\":" << run + 1 << ",\"outcome\":" << JsonText(r.outcome) << ",\"steps\":" << r.stepsUsed
                << ",\"rounds\":" << r.rounds << ",\"virtual_seconds\":" << Fixed(r.virtualSeconds, 2);
      if (!r.detail.empty()) std::cout << ",\"detail\":" << JsonText(r.detail);
      if (!r.board.empty()) {
        std::cout << ",\"board\":[";
        for (size_t i = 0; i < r.board.size(); ++i) std::cout << (i ? "," : "") << JsonText(r.board[i]);
        std::cout << "]";
      }
      std::cout << "}\n";
    } else {
      std::cout << "run " << run + 1 << ": " << r.outcome << ", steps " << r.stepsUsed << ", rounds " << r.rounds
                << ", virtual seconds " << Fixed(r.virtualSeconds, 2);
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
              << ",\"soft_locks\":" << softLocks << ",\"errors\":" << errors << ",\"mean_steps\":" << Fixed(meanSteps, 2)
              << ",\"rounds\":" << totalRounds << "}\n";
    std::cerr << "{\"rounds_per_wall_second\":" << rateText.str() << "}\n";
  } else {
    std::cout << "summary: runs " << o.runs << ", wins " << wins << ", losses " << losses << ", soft locks "
              << softLocks << ", errors " << errors << ", mean steps " << Fixed(meanSteps, 2) << ", rounds "
              << totalRounds << "\n";
    std::cerr << "rounds per wall-clock second: " << rateText.str() << "\n";
  }
  std::cout.flush();
  std::cerr.flush();
  std::filesystem::remove_all(dir, ec);
  // Leave without running the game's static teardown: the process is done.
  std::_Exit(softLocks > 0 || errors > 0 ? 1 : 0);
}
