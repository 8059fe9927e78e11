// Board logic against the frame budget: the possible-connection search on
// a 9 x 9 board and on a deadlocked 50 x 50 one, a full refill of an empty
// 9 x 9 board and of a 50 x 50 one with an emitter on every column, and one
// pass of the deadlock solver's logic on 50 x 50, and a bomb's explosion
// reach on boards where every cell is a bomb (the chain reaches the whole
// board), on 9 x 9 and 50 x 50, with the 3 x 3 form. The
// last line is the worst of them as a fraction of a 16.67 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ExplosionScopeCalculater.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "board/TileForm.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Engine.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "gameplay/CtrlFall.h"
#include "gameplay/EliminatingSearch.h"
#include "gameplay/FallGrid.h"

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
const char* const kColours[] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                                "EliminationPurple"};

std::vector<engine::RefPtr<Entity>> g_pieces;

void Configure() {
  auto* general = Singleton<CfgGeneral>::GetInstance();
  general->EliminationLimitNum = 3;
  general->EliminationIds = {kColours, kColours + 5};
}

// A board of placeable cells filled by colour(x, y).
void FillBoard(int size, const std::function<int(int, int)>& colour) {
  g_pieces.clear();
  MapData* map = MapData::GetInstance();
  map->Reset(size, size, std::vector<int>(static_cast<size_t>(size * size), MapCell::kPlaceable));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Entity* e = Entity::create();
      const std::string id = kColours[colour(x, y)];
      e->SetConfigId(id);
      e->AddComponent(std::make_shared<ComCellAssociation>());
      auto connect = std::make_shared<ComConnect>();
      connect->SetConnectableIds({{id, ""}});
      connect->connectFirst = true;
      e->AddComponent(connect);
      e->AddComponent(std::make_shared<ComFall>());
      e->GetComponent<ComCellAssociation>()->AssociateCoord({static_cast<float>(x), static_cast<float>(y)});
      g_pieces.emplace_back(e);
    }
  }
  engine::AutoreleasePool::getInstance()->clear();
}

// No two neighbours (diagonals included) share a colour: no move anywhere.
int Deadlocked(int x, int y) { return (x + 3 * y) % 5; }
int Random(int, int) { return static_cast<int>(GameRandom::NextBelow(5)); }

FallGrid EmptyGrid(int size) {
  FallGrid grid;
  grid.Reset(size, size + 1);
  for (int x = 0; x < size; ++x) {
    grid.SetType(x, 0, MapCell::kEmission);
    for (int y = 1; y <= size; ++y) grid.SetType(x, y, MapCell::kPlaceable);
  }
  return grid;
}

void BM_CanEliminate9(benchmark::State& state) {
  GameRandom::Seed(3);
  FillBoard(9, Random);
  for (auto _ : state) benchmark::DoNotOptimize(EliminatingSearch::CanEliminate(3));
}

void BM_CanEliminateDeadlocked50(benchmark::State& state) {
  FillBoard(50, Deadlocked);
  for (auto _ : state) benchmark::DoNotOptimize(EliminatingSearch::CanEliminate(3));
}

void Refill(benchmark::State& state, int size) {
  auto refill = [](int, int, FallPiece&) { return true; };
  // The controller keeps its step records from one fall to the next.
  std::vector<FallStep> steps;
  for (auto _ : state) {
    state.PauseTiming();
    FallGrid grid = EmptyGrid(size);
    state.ResumeTiming();
    CtrlFall::ComputeAllSteps(grid, refill, steps);
    benchmark::DoNotOptimize(steps.data());
  }
}
void BM_Refill9(benchmark::State& state) { Refill(state, 9); }
void BM_Refill50(benchmark::State& state) { Refill(state, 50); }

// One solver pass without its animation: the search, the lines from the
// bottom up and a weighted colour for every replaced piece.
void BM_DeadlockPass50(benchmark::State& state) {
  FillBoard(50, Deadlocked);
  const std::vector<int> weights{1, 1, 1, 1, 1};
  const auto& ordinary = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
  for (auto _ : state) {
    bool solvable = EliminatingSearch::CanEliminate(3);
    benchmark::DoNotOptimize(solvable);
    MapData* map = MapData::GetInstance();
    size_t chosen = 0;
    for (int y = map->GetHeight() - 1; y >= 0; --y) {
      for (int x = 0; x < map->GetWidth(); ++x) {
        Entity* e = map->cells[y][x].occupant;
        if (e != nullptr && ordinary.count(e->GetConfigId()) != 0) chosen += PieceRules::PickColouredPieceId(weights).size();
      }
    }
    benchmark::DoNotOptimize(chosen);
  }
}

// Every cell a bomb of `form`: one explosion preview, as each step of a
// drag asks for it (the board's snapshot included).
void Explosion(benchmark::State& state, int size, const char* form) {
  FillBoard(size, Random);
  for (auto& e : g_pieces) {
    auto data = std::make_shared<ComAdditionalData>();
    data->texts["IsBomb"] = "True";
    e->AddComponent(data);
    auto forms = std::make_shared<ComForms>();
    forms->formNames = {form};
    e->AddComponent(forms);
  }
  ExplosionScopeCalculater calc;
  const engine::Vec2 centre(static_cast<float>(size / 2), static_cast<float>(size / 2));
  for (auto _ : state) {
    calc.ComputeScope(centre);
    benchmark::DoNotOptimize(calc.GetScope().data());
  }
  state.counters["cells"] = static_cast<double>(calc.GetScope().size());
}
void BM_ComputeScopeAllBombs9(benchmark::State& state) { Explosion(state, 9, "Square3"); }
void BM_ComputeScopeAllBombs50(benchmark::State& state) { Explosion(state, 50, "Square3"); }

BENCHMARK(BM_CanEliminate9);
BENCHMARK(BM_ComputeScopeAllBombs9);
BENCHMARK(BM_ComputeScopeAllBombs50);
BENCHMARK(BM_CanEliminateDeadlocked50);
BENCHMARK(BM_Refill9);
BENCHMARK(BM_Refill50);
BENCHMARK(BM_DeadlockPass50);

// Keeps each run's time per iteration.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) worstMs = std::max(worstMs, r.GetAdjustedRealTime() * Scale(r.time_unit));
    ConsoleReporter::ReportRuns(runs);
  }
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1.0;
      default: return 1000.0;
    }
  }
  double worstMs = 0.0;
};
}  // namespace

int main(int argc, char** argv) {
  Configure();
  if (!TileForm::GetInstance()->Load(std::string(QM_CONTENT_DIR) + "/tile_forms/forms.tmx")) {
    std::fprintf(stderr, "board: the forms map did not load\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_pieces.clear();
  MapData::GetInstance()->Reset(0, 0);
  std::printf("board: worst %.4f of a 16.67 ms frame (goal 0.1)\n", reporter.worstMs / kFrameMs);
  return 0;
}
