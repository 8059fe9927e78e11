/*
 * Drives the director frame by frame and checks scene changes, the mapping between frame and
 * design coordinates, the stopping of the loop and the statistics text. Scene changes and input
 * are queued and take effect in a later frame, so the tests look both before and after frames().
 * TracedScene writes its life cycle into a log owned by the test, which must outlive the scene. A
 * test that sets a backend of its own takes it away again before the backend goes out of scope.
 */
#include "EngineFixture.h"
#include "headless/HeadlessBackend.h"

using namespace engine;

namespace {
// Entering is logged after the base class has done its part, leaving and cleanup before it. The
// log pointer is used unchecked, so it must be set before the director enters the scene; traced()
// does that.
struct TracedScene : Scene {
  std::vector<std::string>* log = nullptr;
  void onEnter() override {
    Scene::onEnter();
    log->push_back(getName() + ".enter");
  }
  void onExit() override {
    log->push_back(getName() + ".exit");
    Scene::onExit();
  }
  void cleanup() override {
    log->push_back(getName() + ".cleanup");
    Scene::cleanup();
  }
};

TracedScene* traced(const char* name, std::vector<std::string>* log) {
  TracedScene* s = create<TracedScene>();
  s->setName(name);
  s->log = log;
  return s;
}
}  // namespace

using DirectorTest = EngineTest;

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrameOldExitFirst) {
  std::vector<std::string> log;
  director()->runWithScene(traced("a", &log));
  // runWithScene only queues the scene; nothing runs until the first frame.
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  frames(1);
  ASSERT_NE(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getRunningScene()->getName(), "a");
  TracedScene* b = traced("b", &log);
  director()->replaceScene(b);
  EXPECT_EQ(director()->getRunningScene()->getName(), "a");
  frames(1);
  EXPECT_EQ(director()->getRunningScene(), b);
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup", "b.enter"}));
  director()->end();  // the scenes write into log
}

TEST_F(DirectorTest, ASceneReplacedFromItsOwnCallbackIsKeptAliveUntilTheCallbackEnds) {
  std::vector<std::string> log;
  Scene* a = traced("a", &log);
  // The immediate form makes the scene current without a frame, so its timer is the first thing
  // the frames below run.
  director()->replaceSceneNow(a);
  a->scheduleOnce(
      [&, a](float) {
        // This only requests the change. The callback belongs to the running scene, so that scene
        // has to stay alive until it returns.
        director()->replaceScene(traced("b", &log));
        a->setName("a2");  // still valid
      },
      0.f, "go");
  frames(3);
  EXPECT_EQ(director()->getRunningScene()->getName(), "b");
  director()->end();
}

// The visible area is the design area whatever the frame's shape: the
// height fills unless the frame is too narrow for the design width, and
// the picture sits centred between bars of whole pixels.
TEST_F(DirectorTest, FixedHeightShowsTheWholeDesignAreaCentredForEveryFrameShape) {
  struct Case {
    Size frame;
    float scale;
    Rect viewport;  // frame pixels, top-left origin
  };
  // The scale is the smaller of width / 720 and height / 1280. For 1080 x 2340 that is 1.5: the
  // picture is 1920 high, and the 420 left over makes two bars of 210. For 401 x 1000 the picture
  // is 712.889 high and half the rest is 143.56; the lower bar becomes 144, which leaves 143.111
  // above.
  const Case cases[] = {
      {Size(720, 1280), 1.f, Rect(0, 0, 720, 1280)},
      {Size(1080, 1920), 1.5f, Rect(0, 0, 1080, 1920)},
      {Size(1080, 2340), 1.5f, Rect(0, 210, 1080, 1920)},   // tall phone: bars above and below
      {Size(768, 1024), 0.8f, Rect(96, 0, 576, 1024)},      // tablet: bars left and right
      {Size(401, 1000), 401.f / 720.f, Rect(0, 143.111f, 401, 712.889f)},  // a bar of 144 whole pixels below
  };
  for (const auto& c : cases) {
    director()->setFrameSize(c.frame);
    EXPECT_EQ(director()->getVisibleSize(), Size(720, 1280));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2());
    EXPECT_NEAR(director()->getFrameScale(), c.scale, 1e-5);
    Rect v = director()->getViewportRect();
    EXPECT_TRUE(v.origin.fuzzyEquals(c.viewport.origin, 0.01f));
    EXPECT_NEAR(v.size.width, c.viewport.size.width, 0.01);
    EXPECT_NEAR(v.size.height, c.viewport.size.height, 0.01);
    // The viewport's corners map onto the visible area's corners.
    Vec2 topLeft = director()->frameToDesign(v.origin);
    Vec2 bottomRight = director()->frameToDesign(Vec2(v.getMaxX(), v.getMaxY()));
    EXPECT_TRUE(topLeft.fuzzyEquals(Vec2(0, 1280), 0.01f));
    EXPECT_TRUE(bottomRight.fuzzyEquals(Vec2(720, 0), 0.01f));
    Vec2 p(123, 456);
    EXPECT_TRUE(director()->frameToDesign(director()->designToFrame(p)).fuzzyEquals(p, 0.01f));
  }
}

TEST_F(DirectorTest, BackendInputIsMappedToDesignCoordinates) {
  // Half the design size, so a frame pixel is two design units: (90, 160) becomes x = 180 and y =
  // 1280 - 320 = 960.
  HeadlessBackend backend(Size(360, 640));
  director()->setBackend(&backend);
  Scene* scene = runScene();
  Node* n = create<Node>();
  scene->addChild(n);
  std::vector<Vec2> began;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) {
    began.push_back(t->getLocation());
    return true;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  backend.queueTouchBegan(0, Vec2(90, 160));  // frame pixels, top-left origin
  backend.queueTouchEnded(0, Vec2(90, 160));
  EXPECT_TRUE(began.empty());
  frames(1);
  ASSERT_EQ(began.size(), 1u);
  EXPECT_TRUE(began[0].fuzzyEquals(Vec2(180, 960), 0.01f));
  EXPECT_EQ(backend.frameCount(), 1u);
  // The backend lives on this function's stack, so the director must let go of it before the test
  // returns.
  director()->setBackend(nullptr);
}

TEST_F(DirectorTest, StoppedAnimationSkipsTimersAndDrawingButStillRunsQueuedWork) {
  HeadlessBackend backend;
  director()->setBackend(&backend);
  Scene* scene = runScene();
  int ticks = 0, queued = 0;
  scene->schedule([&](float) { ++ticks; }, "t");
  director()->stopAnimation();
  director()->performInMainThread([&] { ++queued; });
  // Two frames, but the queued work runs once: a job leaves the queue when it has run.
  frames(2);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(backend.frameCount(), 0u);
  director()->startAnimation();
  frames(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(backend.frameCount(), 1u);
  director()->setBackend(nullptr);
}

TEST_F(DirectorTest, BackgroundAndForegroundStopTheLoopAndTellListeners) {
  runScene();
  std::string log;
  dispatcher()->addCustomEventListener(EVENT_COME_TO_BACKGROUND, [&](EventCustom*) { log += "bg "; });
  dispatcher()->addCustomEventListener(EVENT_COME_TO_FOREGROUND, [&](EventCustom*) { log += "fg "; });
  // No frame is run in this test, so the listeners are told during the call itself.
  director()->applicationDidEnterBackground();
  EXPECT_FALSE(director()->isAnimating());
  director()->applicationWillEnterForeground();
  EXPECT_TRUE(director()->isAnimating());
  EXPECT_EQ(log, "bg fg ");
}

TEST_F(DirectorTest, StatsAddOneTextCommandOnTop) {
  runScene();
  director()->setDisplayStats(true);
  frames(1);
  // The scene is empty, so the one command in the list can only be the statistics text.
  ASSERT_EQ(director()->getDrawList().size(), 1u);
  EXPECT_EQ(director()->getDrawList().count<TextCommand>(), 1u);
  director()->setDisplayStats(false);
  frames(1);
  EXPECT_TRUE(director()->getDrawList().empty());
}

TEST(TextEstimate, WideCharactersCountDouble) {
  EXPECT_EQ(estimateTextSize(20, ""), Size(0, 24));
  Size ascii = estimateTextSize(20, "abcd");
  Size cjk = estimateTextSize(20, "\xe4\xbd\xa0\xe5\xa5\xbd");  // two CJK characters
  EXPECT_FLOAT_EQ(ascii.width, 44.f);
  EXPECT_FLOAT_EQ(cjk.width, 40.f);
  EXPECT_FLOAT_EQ(estimateTextSize(20, "ab\nabcd").height, 48.f);
  EXPECT_FLOAT_EQ(estimateTextSize(20, "ab\nabcd").width, 44.f);
}
