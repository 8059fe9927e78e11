// Window positions to design coordinates under the fixed-height rule (the
// design area whole and centred), the mapping every backend uses for mouse
// and touch input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
  Vec2 window;  // pixels, top-left origin
  Vec2 design;  // expected, bottom-left origin
};

// The design area is shown whole and centred: an exact 9:16 window fills
// completely, a narrow one is fitted to the design width with bars above
// and below (all nine board columns stay), a wide one keeps the height
// with bars left and right. Points in the bars map outside the design area.
TEST_F(FrameMappingTest, WindowPointsMapToDesignForExactNarrowAndWideWindows) {
  const MappingCase cases[] = {
      // Exact: 800 px tall shows 1280 units (0.625 px per unit).
      {"exact top-left", Size(450, 800), Vec2(0, 0), Vec2(0, 1280)},
      {"exact bottom-right", Size(450, 800), Vec2(450, 800), Vec2(720, 0)},
      {"exact centre", Size(450, 800), Vec2(225, 400), Vec2(360, 640)},
      // Narrow, 400 x 1000: 0.5556 px per unit, the picture is 711.1 px
      // tall over a bar of 144 whole pixels.
      {"narrow left edge", Size(400, 1000), Vec2(0, 500), Vec2(0, 640.8f)},
      {"narrow right edge", Size(400, 1000), Vec2(400, 500), Vec2(720, 640.8f)},
      {"narrow picture top", Size(400, 1000), Vec2(200, 144.889f), Vec2(360, 1280)},
      {"narrow bar above", Size(400, 1000), Vec2(200, 0), Vec2(360, 1540.8f)},
      // Wide, 1920 x 1080: 0.84375 px per unit, the picture is 607.5 px
      // wide from x = 656.
      {"wide picture left", Size(1920, 1080), Vec2(656, 540), Vec2(0, 640)},
      {"wide middle", Size(1920, 1080), Vec2(960, 540), Vec2(360.296f, 640)},
      {"wide bar left", Size(1920, 1080), Vec2(0, 1080), Vec2(-777.481f, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseFrame(c.frame.width, c.frame.height);
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getVisibleSize(), Size(720, 1280));
    Vec2 p = d->frameToDesign(c.window);
    EXPECT_NEAR(p.x, c.design.x, 1e-2f);
    EXPECT_NEAR(p.y, c.design.y, 1e-2f);
    // And back: drawing uses the inverse of the input mapping.
    Vec2 back = d->designToFrame(p);
    EXPECT_NEAR(back.x, c.window.x, 1e-2f);
    EXPECT_NEAR(back.y, c.window.y, 1e-2f);
  }
}

// Whatever the window, the board's nine 80-unit columns land inside it,
// and the design area's centre is the window's centre to within a pixel.
TEST_F(FrameMappingTest, TheBoardIsNeverCutAndAlwaysCentred) {
  for (Size frame : {Size(400, 1000), Size(450, 800), Size(1920, 1080), Size(333, 999), Size(1000, 600)}) {
    SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height));
    UseFrame(frame.width, frame.height);
    Director* d = Director::getInstance();
    for (int column = 0; column <= 9; ++column) {
      Vec2 edge = d->designToFrame(Vec2(80.f * column, 640));
      EXPECT_GE(edge.x, -1e-3f);
      EXPECT_LE(edge.x, frame.width + 1e-3f);
    }
    Vec2 top = d->designToFrame(Vec2(360, 1280)), bottom = d->designToFrame(Vec2(360, 0));
    EXPECT_GE(top.y, -1e-3f);
    EXPECT_LE(bottom.y, frame.height + 1e-3f);
    Vec2 centre = d->designToFrame(Vec2(360, 640));
    EXPECT_NEAR(centre.x, frame.width / 2, 1.f);
    EXPECT_NEAR(centre.y, frame.height / 2, 1.f);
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
    EXPECT_NEAR(d->getFrameScale(), std::min(frame.width / 720.f, frame.height / 1280.f), 1e-6f);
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
  // The window's bottom-left corner lies in the bar left of the picture.
  EXPECT_NEAR(began[0].x, -777.481f, 1e-2f);
  EXPECT_NEAR(began[0].y, 0.f, 1e-3f);
  EXPECT_NEAR(ended[0].x, 360.296f, 1e-2f);
  EXPECT_NEAR(ended[0].y, 640.f, 1e-2f);
  d->setBackend(nullptr);
}

}  // namespace
