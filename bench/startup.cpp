// The whole loading sequence headless on the sample content, as a launch
// runs it: the loading thread's part (workbook, tables, saves, language)
// and the main thread's part (cell shapes, sounds, textures, armatures and
// the finish), each from a fresh data folder. Budget: 1 s for both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/SceneTransition.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "startup/AppEntry.h"
#include "startup/CtrlGameLoading.h"
#include "startup/LyrGameLoading.h"
#include "startup/StartupDriver.h"

namespace {

double g_thread = 0, g_main = 0;
long g_runs = 0;

void BM_Startup(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qm_bench_startup_" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string why;
    if (!StartupDriver::Launch(QM_CONTENT_DIR, dir.string(), 1, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    CtrlGameLoading* ctrl = nullptr;
    for (int frame = 0; frame < 100000; ++frame) {
      engine::Director::getInstance()->mainLoop(1.f / 60.f);
      if (LyrGameLoading* loading = StartupDriver::Loading()) ctrl = loading->GetCtrl();
      if (ctrl != nullptr && ctrl->GetProgress() >= 100) break;
    }
    if (ctrl == nullptr || ctrl->GetProgress() < 100) {
      state.SkipWithError("the loading did not finish");
      break;
    }
    const double thread = ctrl->GetThreadSeconds(), main = ctrl->GetMainSeconds();
    state.SetIterationTime(thread + main);
    g_thread += thread;
    g_main += main;
    ++g_runs;
    QuillmereAppExit();
    SceneTransition::Reset();
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // The per-frame "Loading : N" lines and the content's notes stay quiet.
  engine::setLogSink([](const engine::LogLine&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double runs = g_runs > 0 ? static_cast<double>(g_runs) : 1.0;
  const double thread = g_thread / runs, main = g_main / runs;
  std::printf("startup: %.3f of a 1 s budget (loading thread %.1f ms, main thread %.1f ms)\n", thread + main,
              thread * 1e3, main * 1e3);
  return 0;
}
