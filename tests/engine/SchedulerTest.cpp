/*
 * Drives the scheduler frame by frame through the director and records when callbacks run. Timers
 * belong to a node and are told apart by a string key, while update() calls are ordered by
 * priority; both run only while their node is running and not paused. Several tests change the
 * schedule or the tree from inside a callback, where the running function and its node must last
 * until the call returns.
 */
#include <thread>

#include "EngineFixture.h"

using namespace engine;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, IntervalRepeatAndDelayDecideWhenCallbacksRun) {
  struct Case {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<int> firingFrames;  // 1-based, over 20 frames of 0.1 s
  };
  // The repeat value counts the runs after the first, so 2 gives three runs. A delay replaces the
  // first interval: with 0.2 s and then 0.5 s the timer fires at frame 2 and again at frame 7, and
  // repeat 1 ends it there.
  const Case cases[] = {
      {"every frame", 0.f, kRepeatForever, 0.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"every 0.5 s", 0.5f, kRepeatForever, 0.f, {5, 10, 15, 20}},
      {"repeat 2 = three runs", 0.3f, 2, 0.f, {3, 6, 9}},
      {"delay then interval", 0.5f, 1, 0.2f, {2, 7}},
      {"once after delay", 0.f, 0, 0.7f, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene* scene = runScene();
    std::vector<int> fired;
    int frame = 0;
    // The loop below counts in this same variable, so the callback sees the number of the frame
    // being run.
    scene->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "k");
    for (frame = 1; frame <= 20; ++frame) director()->mainLoop(0.1f);
    EXPECT_EQ(fired, c.firingFrames);
    // Ends the scene so that the timer of this case cannot fire during the next one.
    director()->end();
  }
}

TEST_F(SchedulerTest, ALongFrameFiresATimerOnceWithTheWholeElapsedTime) {
  Scene* scene = runScene();
  std::vector<float> dts;
  scene->schedule([&](float dt) { dts.push_back(dt); }, 0.1f, "k");
  // Three intervals of 0.1 s fit into this frame, but they are not made up one by one: there is a
  // single call that gets the full 0.35 s.
  director()->mainLoop(0.35f);
  director()->mainLoop(0.1f);
  ASSERT_EQ(dts.size(), 2u);
  EXPECT_FLOAT_EQ(dts[0], 0.35f);
}

TEST_F(SchedulerTest, SchedulingALiveKeyAgainReplacesIt) {
  Scene* scene = runScene();
  std::string log;
  scene->schedule([&](float) { log += "a"; }, 0.f, "k");
  frames(2);
  scene->schedule([&](float) { log += "b"; }, 0.f, "k");
  frames(2);
  EXPECT_EQ(log, "aabb");
  // Rescheduling from inside its own callback: the running callback stays
  // intact and the new one takes over next frame.
  std::string inner;
  scene->schedule(
      [&, scene](float) {
        inner += "x";
        // Replaces the entry whose callback is running now. The "X" after it shows that this
        // function and its captures are still usable.
        scene->schedule([&](float) { inner += "y"; }, 0.f, "self");
        inner += "X";
      },
      0.f, "self");
  frames(3);
  // The first frame gives "xX"; the replacement waits for the next frame and then adds one "y" in
  // each of the other two.
  EXPECT_EQ(inner, "xXyy");
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallbackStopsIt) {
  Scene* scene = runScene();
  int n = 0;
  scene->schedule(
      [&, scene](float) {
        if (++n == 3) scene->unschedule("k");
      },
      "k");
  frames(10);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(scene->isScheduled("k"));
  // A scheduleOnce that schedules itself again keeps going.
  int once = 0;
  // Captures itself by reference, so this variable must stay alive for as long as a run is
  // pending.
  std::function<void(float)> again = [&](float) {
    if (++once < 4) scene->scheduleOnce(again, 0.f, "once");
  };
  scene->scheduleOnce(again, 0.f, "once");
  frames(10);
  EXPECT_EQ(once, 4);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndOnlyWhileTheTargetRuns) {
  Scene* scene = runScene();
  std::string order;
  struct Updater : Node {
    std::string* out;
    char c;
    void update(float) override { *out += c; }
  };
  auto make = [&](char c, int prio) {
    Updater* u = create<Updater>();
    u->out = &order;
    u->c = c;
    u->scheduleUpdateWithPriority(prio);
    return u;
  };
  // The nodes have no parent while the first frame drains the pool, so these pointers are what
  // keeps them alive.
  RefPtr<Updater> a = make('a', 5);
  RefPtr<Updater> b = make('b', -1);
  RefPtr<Updater> c = make('c', 5);
  frames(1);
  EXPECT_EQ(order, "");  // none of them is in the running scene
  scene->addChild(a.get());
  scene->addChild(b.get());
  scene->addChild(c.get());
  frames(1);
  // Lower priorities run first, so b (-1) leads. Nodes a and c share 5 and keep the order in which
  // they were scheduled.
  EXPECT_EQ(order, "bac");
  a->unscheduleUpdate();
  frames(1);
  EXPECT_EQ(order, "bacbc");
}

TEST_F(SchedulerTest, ANodeMayRemoveItselfInsideItsOwnUpdate) {
  // The scheduler calls update() directly and holds the node for the call:
  // the parent's reference, the last one, goes inside the call.
  Scene* scene = runScene();
  struct Leaver : Node {
    int* calls = nullptr;
    void update(float) override {
      ++*calls;
      removeFromParent();
      setName("still here");  // touches the node after its last outside reference went
    }
  };
  int calls = 0;
  size_t before = liveObjectCount();
  Leaver* l = create<Leaver>();
  l->calls = &calls;
  l->scheduleUpdate();
  scene->addChild(l);
  frames(3);
  EXPECT_EQ(calls, 1);
  // The hold taken for the call is released afterwards, so the node is really freed and not
  // leaked.
  EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(SchedulerTest, PausedDirectorStopsTimersAndActions) {
  Scene* scene = runScene();
  int n = 0;
  scene->schedule([&](float) { ++n; }, "k");
  director()->pause();
  frames(3);
  director()->resume();
  frames(2);
  // The three paused frames are not caught up after resume(); just the two later ones count.
  EXPECT_EQ(n, 2);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheNextFrame) {
  std::vector<int> seen;
  std::thread worker([&] {
    // Each function takes its own copy of i, since the loop has moved on by the time it runs.
    // Joining the worker before the frame means that all 100 are queued, and they must run in the
    // order they were queued.
    for (int i = 0; i < 100; ++i) director()->performInMainThread([&seen, i] { seen.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(seen.empty());
  frames(1);
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST_F(SchedulerTest, APausedNodeKeepsItsTimersActionsAndListenersQuietUntilResumed) {
  Scene* scene = runScene();
  Node* n = create<Node>();
  scene->addChild(n);
  int ticks = 0, touches = 0;
  n->schedule([&](float) { ++ticks; }, "a");
  n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  n->pause();
  n->schedule([&](float) { ++ticks; }, "b");  // scheduled while paused: stays paused
  frames(5);
  dispatcher()->injectTouchBegan(0, Vec2());
  dispatcher()->injectTouchEnded(0, Vec2());
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(n->getPositionX(), 0.f);
  n->resume();
  frames(1);
  dispatcher()->injectTouchBegan(0, Vec2());
  // One tick each from "a" and "b": resuming the node also starts the timer that was added during
  // the pause.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(touches, 1);
  EXPECT_GT(n->getPositionX(), 0.f);
}
