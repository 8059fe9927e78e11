// The runner's throw-away profile: every run of an invocation starts from
// the same fresh profile, put back in memory between runs, so run i of seed
// S plays as the only run of seed S + i in a process of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>
#include "RunCommand.h"

#ifdef QM_SIM_BIN
namespace {

std::string RunSim(const std::string& args, int* status) {
  return RunCommand(std::string(QM_SIM_BIN) + " " + args, status, false);
}

// The --json run lines without their run number.
std::vector<std::string> RunLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t at = 0;
  while ((at = out.find("{\"run\":", at)) != std::string::npos) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    lines.push_back(line.substr(line.find(',')));
    at = end;
  }
  return lines;
}

}  // namespace

TEST(SimProfile, EveryRunStartsFromTheSameFreshProfile) {
  // A repeat of level 1 pays less than its first pass and plays otherwise,
  // so a profile carried from one run into the next shows in the lines.
  int status = 0;
  const std::vector<std::string> together = RunLines(RunSim("--level 1 --runs 3 --seed 7 --json", &status));
  ASSERT_EQ(status, 0);
  ASSERT_EQ(together.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> alone =
        RunLines(RunSim("--level 1 --runs 1 --seed " + std::to_string(7 + i) + " --json", &status));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(together[i], alone[0]);
  }
}
#endif
