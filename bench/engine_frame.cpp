// Frame cost of the engine core: 2,000 nodes each running an action and 200
// scheduled callbacks, one headless mainLoop per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 16.67;

// Both the benchmark and main call this, so it resets the director first; otherwise nodes, actions
// and callbacks of an earlier scene could add to the measured load.
Scene* buildScene() {
  Director* d = Director::getInstance();
  d->reset();
  Scene* scene = create<Scene>();
  d->replaceSceneNow(scene);
  for (int i = 0; i < 2000; ++i) {
    Node* n = create<Node>();
    // Lays the nodes out in rows of 50: i = 123 gives column 23 and row 2, so position (322, 60).
    n->setPosition(static_cast<float>(i % 50) * 14.f, static_cast<float>(i / 50) * 30.f);
    n->setContentSize(Size(10, 10));
    scene->addChild(n, i % 7);
    // The two moves cancel out, so a node is back where it began after each one-second cycle, and
    // the endless repeat keeps all 2,000 actions running in every measured frame.
    auto* cycle = Sequence::create(MoveBy::create(0.5f, Vec2(5, 0)), MoveBy::create(0.5f, Vec2(-5, 0)), nullptr);
    n->runAction(RepeatForever::create(cycle));
  }
  static int sink = 0;
  for (int i = 0; i < 200; ++i) {
    Node* holder = scene->getChildren()[static_cast<size_t>(i)];
    // The interval cycles through 0, 0.05, 0.10 and 0.15 s, so the number of callbacks due varies
    // from frame to frame.
    holder->schedule([](float) { ++sink; }, (i % 4) * 0.05f, "tick" + std::to_string(i));
  }
  AutoreleasePool::getInstance()->clear();
  return scene;
}

void BM_EngineFrame(benchmark::State& state) {
  buildScene();
  for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
  Director::getInstance()->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  buildScene();
  for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(kFrame);  // warm up
  const int frames = 600;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrame);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  Director::getInstance()->reset();
  // A value below 1 fits the frame: a mean of 1.667 ms prints 0.100.
  std::printf("engine_frame: %.3f of a 16.67 ms frame\n", ms / kBudgetMs);
  return 0;
}
