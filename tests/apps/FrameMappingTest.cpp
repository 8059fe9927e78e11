// Window positions to design coordinates under the fixed-height rule, the
// mapping every backend uses for mouse and touch input.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "headless/HeadlessBackend.h"

namespace {

using engine::Director;
using engine::Size;
using engine::Vec2;

class FrameMappingTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->reset(); }
  void TearDown() override { Director::getInstance()->reset(); }

  static void UseFrame(float w, float h) {
    Director* d = Director::getInstance();
    d->setFrameSize(Size(w, h));
    d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_HEIGHT);
  }
};

struct MappingCase {
  const char* name;
  Size frame;
  float visibleWidth;  // design units the frame shows across
  Vec2 window;         // pixels, top-left origin
  Vec2 design;         // expected, bottom-left origin
};

TEST_F(FrameMappingTest, WindowPointsMapToDesignForPortraitAndLandscapeFrames) {
  const MappingCase cases[] = {
      // Portrait phone-like window: 800 px tall shows 1280 units (0.625 px per unit).
      {"portrait top-left", Size(450, 800), 720.f, Vec2(0, 0), Vec2(0, 1280)},
      {"portrait bottom-right", Size(450, 800), 720.f, Vec2(450, 800), Vec2(720, 0)},
      {"portrait centre", Size(450, 800), 720.f, Vec2(225, 400), Vec2(360, 640)},
      // Narrower than the design: the height still fills, less width is visible.
      {"tall phone", Size(720, 1560), 590.769f, Vec2(360, 780), Vec2(295.385f, 640)},
      // Landscape desktop window: the 1280 units fill 1080 px, the width grows.
      {"landscape corner", Size(1920, 1080), 2275.556f, Vec2(1920, 0), Vec2(2275.556f, 1280)},
      {"landscape middle", Size(1920, 1080), 2275.556f, Vec2(960, 540), Vec2(1137.778f, 640)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseFrame(c.frame.width, c.frame.height);
    Director* d = Director::getInstance();
    EXPECT_NEAR(d->getVisibleSize().height, 1280.f, 1e-3f);
    EXPECT_NEAR(d->getVisibleSize().width, c.visibleWidth, 1e-2f);
    Vec2 p = d->frameToDesign(c.window);
    EXPECT_NEAR(p.x, c.design.x, 1e-2f);
    EXPECT_NEAR(p.y, c.design.y, 1e-2f);
    // And back: drawing uses the inverse of the input mapping.
    Vec2 back = d->designToFrame(p);
    EXPECT_NEAR(back.x, c.window.x, 1e-2f);
    EXPECT_NEAR(back.y, c.window.y, 1e-2f);
  }
}

TEST_F(FrameMappingTest, ScaleIsTheSameOnBothAxesSoPicturesKeepTheirShape) {
  for (Size frame : {Size(450, 800), Size(1920, 1080), Size(333, 999)}) {
    UseFrame(frame.width, frame.height);
    Director* d = Director::getInstance();
    Vec2 o = d->designToFrame(Vec2(100, 100));
    Vec2 right = d->designToFrame(Vec2(200, 100));
    Vec2 up = d->designToFrame(Vec2(100, 200));
    EXPECT_NEAR(right.x - o.x, o.y - up.y, 1e-3f);
    EXPECT_NEAR(d->getFrameScale(), frame.height / 1280.f, 1e-6f);
  }
}

TEST_F(FrameMappingTest, BackendInputArrivesAsTouchesInDesignCoordinates) {
  engine::HeadlessBackend backend(Size(1920, 1080));
  Director* d = Director::getInstance();
  d->setBackend(&backend);
  d->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_HEIGHT);
  auto* scene = engine::create<engine::Scene>();
  ASSERT_NE(scene, nullptr);
  d->replaceSceneNow(scene);

  std::vector<Vec2> began, ended;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
    began.push_back(t->getLocation());
    return true;
  };
  listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { ended.push_back(t->getLocation()); };
  d->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

  backend.queueTouchBegan(0, Vec2(0, 1080));
  backend.queueTouchEnded(0, Vec2(960, 540));
  d->mainLoop(1.f / 60.f);
  ASSERT_EQ(began.size(), 1u);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_NEAR(began[0].x, 0.f, 1e-3f);
  EXPECT_NEAR(began[0].y, 0.f, 1e-3f);
  EXPECT_NEAR(ended[0].x, 1137.778f, 1e-2f);
  EXPECT_NEAR(ended[0].y, 640.f, 1e-2f);
  d->setBackend(nullptr);
}

}  // namespace
