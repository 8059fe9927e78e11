// Level load: the board and the stage of the largest sample level built
// headless with the game's factories, and generated 50 x 50 and 64 x 64
// boards (64 x 64 is the largest board a level may have). The last line
// gives the sample level's time as a fraction of 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "board/ConfiguratorElimination.h"
#include "board/LevelCheck.h"
#include "board/LyrEliminationBase.h"
#include "common/Singleton.h"
#include "data/CiLevel.h"
#include "data/TableCheck.h"
#include "data/TableLevel.h"
#include "engine/Engine.h"
#include "engine/TMXTiledMap.h"
#include "player/UserData.h"

namespace {

// Loads every level's map and keeps the id with the most cells. Starting from -1 lets any map that
// loads win the first comparison, and the strict comparison keeps the earlier level on a tie. Maps
// that fail to load are passed over; if none loads, the result is an empty id.
std::string LargestLevel() {
  std::string best;
  long cells = -1;
  for (auto& [id, row] : *TableLevel::GetInstance()) {
    auto* map = engine::TMXTiledMap::create(row.MapFileName);
    if (map == nullptr) continue;
    const long n = static_cast<long>(map->getMapSize().width * map->getMapSize().height);
    if (n > cells) {
      cells = n;
      best = id;
    }
  }
  // No frame runs during the scan, so the pool is emptied by hand to let go of the maps created
  // above.
  engine::AutoreleasePool::getInstance()->clear();
  return best;
}

// Every cell placeable under an emission row, each holding a random piece.
std::string WriteBigBoard(int size) {
  // The numbers are tile ids plus the firstgid of 1: 1 is the Placeable tile, 2 the Emission tile,
  // 3 the tile with the probabilities, and 0 means no tile. A size of 2 gives terrain 2,2,1,1 and
  // ground 0,0,3,3.
  std::string terrain, ground;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The last cell takes no comma, so each layer holds exactly size * size values.
      const bool last = y == size - 1 && x == size - 1;
      terrain += (y == 0 ? "2" : "1") + std::string(last ? "" : ",");
      ground += (y == 0 ? "0" : "3") + std::string(last ? "" : ",");
    }
  const std::string n = std::to_string(size);
  std::string xml =
      "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"" + n + "\" height=\"" + n +
      "\" tilewidth=\"80\" tileheight=\"80\"><tileset firstgid=\"1\" name=\"b\" tilewidth=\"80\" tileheight=\"80\" "
      "tilecount=\"3\"><tile id=\"0\"><properties><property name=\"Type\" value=\"Placeable\"/></properties></tile>"
      "<tile id=\"1\"><properties><property name=\"Type\" value=\"Emission\"/></properties></tile>"
      "<tile id=\"2\"><properties><property name=\"Info\" value=\"C(EliminationAppearingProbabilities=&quot;"
      "20,20,20,20,20&quot;)\"/></properties></tile></tileset>"
      "<layer name=\"&lt;Terrain&gt;\" width=\"" + n + "\" height=\"" + n + "\"><data encoding=\"csv\">" + terrain +
      "</data></layer><layer name=\"&lt;Ground&gt;\" width=\"" + n + "\" height=\"" + n +
      "\"><data encoding=\"csv\">" + ground + "</data></layer></map>";
  // The size is part of the name, so the 50 and 64 boards do not overwrite each other.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("qm_level_load_" + n + ".tmx")).string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller can open the path.
  std::ofstream(path) << xml;
  return path;
}

// Registered benchmark functions receive nothing but the state, so main passes their input through
// these globals and must fill them before the run starts.
std::string g_level;
std::string g_bigBoard;
std::string g_largestBoard;

void BM_SampleLevel(benchmark::State& state) {
  for (auto _ : state) {
    LevelCheckResult r = LevelCheck::Build(g_level);
    benchmark::DoNotOptimize(r.boardEntities);
    if (!r.built) state.SkipWithError("the level did not build");
  }
}

// Times a full build and teardown of one board. The scene is never made the director's running
// scene, so no frame cost is mixed in.
void BuildBoard(benchmark::State& state, const std::string& file) {
  CiLevel level;
  level.MapFileName = file;
  for (auto _ : state) {
    auto* scene = engine::create<engine::Scene>();
    auto* layer = engine::create<LyrEliminationBase>();
    scene->addChild(layer);
    ConfiguratorElimination configurator;
    // The configurator needs its target layer before Configure is called.
    configurator.SetLayerGame(layer);
    if (!configurator.Configure(&level)) state.SkipWithError("the board did not build");
    // Teardown sits inside the timed loop and so is part of the reported time. It also keeps
    // boards from piling up in memory over the iterations, as no main loop empties the pool here.
    layer->ReleaseBoard();
    engine::AutoreleasePool::getInstance()->clear();
  }
}

void BM_Board50(benchmark::State& state) { BuildBoard(state, g_bigBoard); }
void BM_Board64(benchmark::State& state) { BuildBoard(state, g_largestBoard); }

BENCHMARK(BM_SampleLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Board50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Board64)->Unit(benchmark::kMillisecond);

// Prints the usual console table and also keeps the times, so that main can write its summary
// lines after the run.
class Capture : public benchmark::ConsoleReporter {
 public:
  // Keyed by benchmark name. The library gives the accumulated time in seconds, whatever display
  // unit was registered: 2 s over 40 iterations is stored as 50 ms.
  std::map<std::string, double> ms;  // mean real time per iteration
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.iterations > 0) ms[run.benchmark_name()] = run.real_accumulated_time * 1000.0 / run.iterations;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine::setLogSink([](const engine::LogLine&) {});  // the pending pictures would flood the output
  auto* files = engine::FileUtils::getInstance();
  files->setContentRoot(std::string(QM_CONTENT_DIR) + "/");
  files->addSearchPath("studio");
  files->addReadableRoot(std::filesystem::temp_directory_path().string());  // the generated boards
  TableCheck::Run();
  Singleton<UserData>::GetInstance()->SetSelectedRoleNames(
      {"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleFox", "PlayerRoleBat"});
  LevelCheck::Prepare();
  // Reads the level table and opens the maps, so it must follow the table loading and the search
  // path setup.
  g_level = LargestLevel();
  g_bigBoard = WriteBigBoard(50);
  g_largestBoard = WriteBigBoard(64);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  // A benchmark left out by a command-line filter has no entry; the lookup then inserts zero and
  // prints 0.00.
  std::printf("level_load: level %s %.2f ms, 50 x 50 board %.2f ms, 64 x 64 board %.2f ms\n", g_level.c_str(),
              capture.ms["BM_SampleLevel"], capture.ms["BM_Board50"], capture.ms["BM_Board64"]);
  std::printf("level_load: %.3f of 100 ms\n", capture.ms["BM_SampleLevel"] / 100.0);
  benchmark::Shutdown();
  // Every iteration reads these files again, so they can go only once all benchmarks have run.
  std::filesystem::remove(g_bigBoard);
  std::filesystem::remove(g_largestBoard);
  return 0;
}
