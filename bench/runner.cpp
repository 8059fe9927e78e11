// The headless runner as a balancing tool uses it: quillmere-sim playing
// level 1 with the greedy bot, timed as whole processes.
//   rounds per wall second, 1000 runs on one core      goal >= 4000
//   1000 playouts on one core                          budget 3 s
//   1000 playouts with --jobs 8                        budget 0.6 s
// The last line prints each figure as a ratio against its goal (>= 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Figures {
  double oneCoreSeconds = 0, jobsSeconds = 0, roundsPerSecond = 0;
} g_figures;

// Runs the runner, returns its wall time; the rate it reports on stderr goes
// to rate when asked for.
double Play(const std::string& extra, double* rate) {
  const std::string command = std::string("'") + QM_SIM_BIN + "' --content '" + QM_CONTENT_DIR +
                              "' --level 1 --runs 1000 --seed 1 " + extra + " 2>&1 >/dev/null";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    double value = 0;
    if (rate != nullptr && std::sscanf(line, "rounds per wall-clock second: %lf", &value) == 1) *rate = value;
  }
  ::pclose(pipe);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlayoutsOneCore(benchmark::State& state) {
  for (auto _ : state) {
    double rate = 0;
    const double seconds = Play("", &rate);
    state.SetIterationTime(seconds);
    g_figures.oneCoreSeconds = seconds;
    g_figures.roundsPerSecond = rate;
    state.counters["rounds_per_s"] = rate;
  }
}

void BM_PlayoutsJobs8(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = Play("--jobs 8", nullptr);
    state.SetIterationTime(seconds);
    g_figures.jobsSeconds = seconds;
  }
}

BENCHMARK(BM_PlayoutsOneCore)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayoutsJobs8)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto ratio = [](double budget, double took) { return took > 0 ? budget / took : 0.0; };
  std::printf("runner: rounds/s %.0f = %.2f of 4000; 1000 playouts %.2f s = %.2f of 3 s; --jobs 8 %.2f s = %.2f of 0.6 s\n",
              g_figures.roundsPerSecond, g_figures.roundsPerSecond / 4000.0, g_figures.oneCoreSeconds,
              ratio(3.0, g_figures.oneCoreSeconds), g_figures.jobsSeconds, ratio(0.6, g_figures.jobsSeconds));
  benchmark::Shutdown();
  return 0;
}
