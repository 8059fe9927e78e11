// Cost of one touch event in a busy scene: 2,000 nodes in nested layers with
// 40 scene-graph listeners and a few fixed ones. Measured twice: with a still
// graph (the listener order is reused) and with a node added and removed
// between events (the order is rebuilt each time, as while effects come and go).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/Engine.h"

using namespace engine;

namespace {

// 1% of a 16.67 ms frame per event.
constexpr double kBudgetMs = 0.1667;

Scene* buildScene() {
  Director* d = Director::getInstance();
  d->reset();
  Scene* scene = create<Scene>();
  d->replaceSceneNow(scene);
  EventDispatcher* dispatcher = d->getEventDispatcher();
  for (int layer = 0; layer < 20; ++layer) {
    Node* holder = create<Node>();
    scene->addChild(holder, layer % 3 - 1);
    for (int i = 0; i < 99; ++i) holder->addChild(create<Node>(), i % 5 - 2);
    for (int i = 0; i < 2; ++i) {
      auto* l = EventListenerTouchOneByOne::create();
      l->onTouchBegan = [](Touch*, Event*) { return true; };
      l->onTouchMoved = [](Touch*, Event*) {};
      dispatcher->addEventListenerWithSceneGraphPriority(l, holder->getChildren()[static_cast<size_t>(i * 40)]);
    }
  }
  for (int p : {-2, 3, 7}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return false; };
    dispatcher->addEventListenerWithFixedPriority(l, p);
  }
  AutoreleasePool::getInstance()->clear();
  return scene;
}

void churn(Scene* scene) {
  Node* n = create<Node>();
  scene->addChild(n, 1);
  n->removeFromParent();
}

void moves(bool changing, int count) {
  Scene* scene = Director::getInstance()->getRunningScene();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  dispatcher->injectTouchBegan(0, Vec2(1, 1));
  for (int i = 0; i < count; ++i) {
    if (changing) churn(scene);
    dispatcher->injectTouchMoved(0, Vec2(1.f + static_cast<float>(i % 7), 1));
  }
  dispatcher->injectTouchEnded(0, Vec2(1, 1));
  AutoreleasePool::getInstance()->clear();
}

void BM_TouchMoveStillGraph(benchmark::State& state) {
  buildScene();
  for (auto _ : state) moves(false, 100);
  Director::getInstance()->reset();
}
BENCHMARK(BM_TouchMoveStillGraph)->Unit(benchmark::kMicrosecond);

void BM_TouchMoveChangingGraph(benchmark::State& state) {
  buildScene();
  for (auto _ : state) moves(true, 100);
  Director::getInstance()->reset();
}
BENCHMARK(BM_TouchMoveChangingGraph)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The budget line uses the harder case: the graph changes before every event.
  buildScene();
  moves(true, 50);  // warm up
  const int events = 2000;
  auto start = std::chrono::steady_clock::now();
  moves(true, events);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / events;
  Director::getInstance()->reset();
  std::printf("touch_dispatch: %.3f of a 0.167 ms (1%% of a frame) per touch event\n", ms / kBudgetMs);
  return 0;
}
