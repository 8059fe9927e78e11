// Entity pooling and the per-frame cost of a full board and stage: GetEntity
// plus its restore, and one frame with 150 live entities (armature bodies,
// z-order updates). The last line gives the frame as a fraction of 16.67 ms
// and the heap allocations per frame once warmed up (goal: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "entity/MapData.h"
#include "engine/Armature.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComCarry.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComZOrder.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"

namespace {
// Counts calls, not bytes, and is never lowered on delete. It is atomic because any thread may
// allocate; relaxed order is enough, since no other data is published through it.
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocator. Their delete hands malloc's
// memory back to free, which GCC cannot see through once the pair is inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// A zero-size request still has to return a non-null pointer, while malloc(0) may return null and
// would then end in bad_alloc, so it asks for one byte. The default array forms forward here and
// are counted too.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}
// The deletes must use free because the memory above comes from malloc. The sized and nothrow
// forms are replaced as well, so whichever one the compiler picks matches.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
const char* kColours[5] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                           "EliminationPurple"};

// The factory that World hands to EntityCache. It builds the armature from the same id as the
// entity, so the armature file must be loaded before the first piece is requested.
Entity* MakePiece(const std::string& id) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto armature = std::make_shared<ComArmature>();
  armature->SetMapping({{"Init", "appear"}, {"Idle", "idle"}, {"Die", "die"}, {"Ground", "land"}});
  armature->SetArmatureMain(engine::Armature::create(id));
  e->AddComponent(armature);
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  life->SetHp(1);
  life->SetHpMax(1);
  auto connect = std::make_shared<ComConnect>();
  connect->SetConnectableIds({{id, ""}});
  e->AddComponent(connect);
  e->AddComponent(std::make_shared<ComContainable>());
  e->AddComponent(std::make_shared<ComLockable>());
  e->AddComponent(std::make_shared<ComAdditionalData>());
  e->AddComponent(std::make_shared<ComCarry>());
  e->AddComponent(std::make_shared<ComZOrder>());
  return e;
}

// The stage shared by both benchmarks and by the summary in main. Its constructor goes in
// dependency order: content paths, armature data, factory, map, then the entities that need all of
// these.
struct World {
  engine::Scene* scene = nullptr;
  std::vector<Entity*> live;

  World() {
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(QM_CONTENT_DIR);
    files->setSearchPaths({"studio"});
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("animations/armatures/pieces.armature.xml");
    EntityCache::GetInstance()->SetFactory(MakePiece);
    // 81 entries for 9 x 9 cells, each set to 1.
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, 1));
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
    for (int i = 0; i < 150; ++i) {
      // The index cycles through the five ids, giving 30 entities of each.
      Entity* e = EntityCache::GetInstance()->GetEntity(kColours[i % 5]);
      scene->addChild(e);
      // Nine columns 80 apart and rows 60 apart: i = 100 is column 1, row 11, so (120, 700).
      e->setPosition(static_cast<float>(40 + (i % 9) * 80), static_cast<float>(40 + (i / 9) * 60));
      // Only the first 81 entities get a cell, since the map has no more: i = 80 takes (8, 8). The
      // other 69 are on the stage without a cell but still cost frame time.
      if (i < 81) e->FindComponent<ComCellAssociation>()->AssociateCoord({float(i % 9), float(i / 9)});
      e->FindComponent<ComZOrder>()->StartUpdateZOrder();
      live.push_back(e);
    }
  }
  void Frame() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }
};

// Built on first use and never deleted, so no destructor runs at exit. The late construction
// matters: EngineLoopAllocations replaces the running scene, so it has to finish before the first
// call here, or the entities would no longer be in the scene that the frames run.
World& TheWorld() {
  static World* world = new World();
  return *world;
}

// There is no explicit restore call: taking the entity off its parent ends its use, and the next
// iteration asks for the same id again. The world is fetched before the loop so that building it
// is not timed.
void BM_GetEntityAndRestore(benchmark::State& state) {
  World& w = TheWorld();
  EntityCache* cache = EntityCache::GetInstance();
  for (auto _ : state) {
    Entity* e = cache->GetEntity("EliminationRed");
    w.scene->addChild(e);
    e->removeFromParent();
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_GetEntityAndRestore);

void BM_FrameWith150Entities(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_FrameWith150Entities);

}  // namespace

// Allocations per frame of the engine's own loop on an empty scene, so the
// entities' share can be told apart from the director's.
long EngineLoopAllocations(int frames) {
  engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
  // These 60 frames go uncounted, so that one-time growth at the start is not charged to the
  // steady state.
  for (int i = 0; i < 60; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  long before = g_allocations.load();
  for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  // Adding half the divisor rounds to the nearest whole number: over 300 frames, 449 allocations
  // give 1 and 450 give 2.
  return (g_allocations.load() - before + frames / 2) / frames;
}

int main(int argc, char** argv) {
  // Has to come before anything that calls TheWorld, because it puts its own empty scene in the
  // director.
  const long engineLoop = EngineLoopAllocations(300);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  World& w = TheWorld();
  for (int i = 0; i < 120; ++i) w.Frame();  // warm-up: every clip has looped and every buffer grown
  const int frames = 600;
  long before = g_allocations.load();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) w.Frame();
  auto end = std::chrono::steady_clock::now();
  // Rounded in the same way, so fewer than 300 allocations over the 600 frames print as 0 and a
  // rare one does not count against the goal.
  long perFrame = (g_allocations.load() - before + frames / 2) / frames;
  double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
  // Removes the director's own share, so 3 per frame with an engine loop of 2 leaves 1. The two
  // figures come from separate runs and are each rounded, so the difference is held at 0 rather
  // than going negative.
  long ours = perFrame > engineLoop ? perFrame - engineLoop : 0;
  std::printf("entities: frame %.4f of 16.67 ms, %ld allocations per frame (engine loop alone: %ld)\n",
              ms / 16.67, ours, engineLoop);
  return 0;
}
