// The SDL backend drawing known draw lists into an offscreen window, read
// back through its screenshot: placement, clipping, stencils, missing
// pictures and text, on the accelerated and the software renderer.
#ifdef QM_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "sdl/SdlBackend.h"

namespace fs = std::filesystem;

namespace {

using engine::Color4B;
using engine::DrawList;
using engine::Vec2;

struct Pixel {
  int r, g, b;
};

// The system's GL driver leaves allocations behind when SDL unloads it;
// they are not ours, so the leak checker ignores what happens while a
// window opens and closes (our drawing code stays checked).
#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
struct IgnoreSystemLeaks {
  IgnoreSystemLeaks() { __lsan_disable(); }
  ~IgnoreSystemLeaks() { __lsan_enable(); }
};
#else
struct IgnoreSystemLeaks {
  IgnoreSystemLeaks() {}  // nothing to do without the leak checker
};
#endif

// One window per renderer for the whole suite.
std::map<std::string, std::unique_ptr<engine::SdlBackend>>* windows = nullptr;

engine::SdlBackend* WindowFor(const std::string& driver, std::string* error) {
  if (!windows) windows = new std::map<std::string, std::unique_ptr<engine::SdlBackend>>();
  auto it = windows->find(driver);
  if (it != windows->end()) return it->second.get();
  // No display needed: SDL's offscreen video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlBackendOptions options;
  options.windowWidth = 360;
  options.windowHeight = 640;
  options.resizable = false;
  options.renderDriver = driver;
  IgnoreSystemLeaks ignore;
  auto backend = engine::SdlBackend::create(options, error);
  engine::SdlBackend* raw = backend.get();
  // The driver sets itself up on the first frame drawn.
  if (raw) raw->present(DrawList());
  (*windows)[driver] = std::move(backend);
  return raw;
}

class SdlBackendRenderTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void TearDownTestSuite() {
    if (!windows) return;
    // A GL window stays open until the process ends: closing it unloads
    // the GL driver, which leaves allocations behind. The software one
    // closes normally.
    IgnoreSystemLeaks ignore;
    for (auto it = windows->begin(); it != windows->end();) {
      if (it->second && it->second->rendererName() == "software") it = windows->erase(it);
      else ++it;
    }
  }
  void SetUp() override {
    std::string error;
    backend_ = WindowFor(GetParam(), &error);
    if (!backend_) GTEST_SKIP() << "no SDL window: " << error;
    if (backend_->rendererName() != GetParam()) GTEST_SKIP() << "renderer " << GetParam() << " not available";
    auto* d = engine::Director::getInstance();
    d->reset();
    d->setBackend(backend_);
    d->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_EQ(d->getFrameSize(), engine::Size(360, 640));
    shot_ = fs::temp_directory_path() / ("qm_render_" + std::to_string(::getpid()) + ".png");
  }
  void TearDown() override {
    if (surface_) SDL_FreeSurface(surface_);
    engine::Director::getInstance()->reset();
    fs::remove(shot_);
  }

  // Presents the list and keeps the resulting frame for pixel().
  void Draw(const DrawList& list) {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    backend_->requestScreenshot(shot_.string());
    backend_->present(list);
    ASSERT_TRUE(backend_->screenshotWritten());
    SDL_Surface* loaded = IMG_Load(shot_.string().c_str());
    ASSERT_NE(loaded, nullptr);
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface_, nullptr);
  }
  // Frame pixel (x right, y down).
  Pixel At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return Pixel{p[0], p[1], p[2]};
  }

  // A solid quad over a design-space rectangle.
  static engine::QuadCommand Solid(float x0, float y0, float x1, float y1, Color4B c, const std::string& tex = "") {
    engine::QuadCommand q;
    q.texture = tex;
    q.corners[0] = Vec2(x0, y0);
    q.corners[1] = Vec2(x1, y0);
    q.corners[2] = Vec2(x1, y1);
    q.corners[3] = Vec2(x0, y1);
    q.color = c;
    return q;
  }

  engine::SdlBackend* backend_ = nullptr;
  fs::path shot_;
  SDL_Surface* surface_ = nullptr;
};

bool Near(Pixel p, int r, int g, int b, int tol = 12) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

TEST_P(SdlBackendRenderTest, QuadsLandWhereTheDesignSaysWithTheirColourAndOpacity) {
  DrawList list;
  list.addQuad(Solid(0, 0, 360, 640, Color4B(255, 0, 0, 255)));        // bottom-left quarter
  list.addQuad(Solid(360, 640, 720, 1280, Color4B(0, 0, 255, 128)));  // top-right, half opaque
  Draw(list);
  EXPECT_TRUE(Near(At(90, 480), 255, 0, 0));
  EXPECT_TRUE(Near(At(270, 160), 0, 0, 128, 16));
  EXPECT_TRUE(Near(At(270, 480), 0, 0, 0));
  EXPECT_TRUE(Near(At(90, 160), 0, 0, 0));
}

TEST_P(SdlBackendRenderTest, PicturesDrawAndAMissingPictureShowsThePlaceholder) {
  DrawList list;
  list.addQuad(Solid(0, 0, 360, 360, Color4B::WHITE, std::string(QM_CONTENT_DIR) + "/pictures/pieces/red.png"));
  static int serial = 0;
  std::string missing = "/nonexistent/picture_" + std::to_string(++serial) + ".png";
  list.addQuad(Solid(360, 640, 720, 1280, Color4B::WHITE, missing));
  size_t missingBefore = backend_->missingTextureCount();
  Draw(list);
  Pixel piece = At(90, 550);  // the middle of the red piece
  EXPECT_GT(piece.r, 150);
  EXPECT_LT(piece.g, 120);
  EXPECT_EQ(backend_->missingTextureCount(), missingBefore + 1);
  bool magenta = false;
  for (int y = 10; y < 310; y += 5)
    for (int x = 190; x < 350; x += 5) magenta = magenta || Near(At(x, y), 255, 0, 200, 30);
  EXPECT_TRUE(magenta);
}

TEST_P(SdlBackendRenderTest, RectangleClipsNestAndEndAtTheirPop) {
  DrawList list;
  engine::ClipPushCommand bottomHalf;
  bottomHalf.rect = engine::Rect(0, 0, 720, 640);
  list.pushClip(bottomHalf);
  engine::ClipPushCommand leftHalf;
  leftHalf.rect = engine::Rect(0, 0, 360, 1280);
  list.pushClip(leftHalf);
  list.addQuad(Solid(0, 0, 720, 1280, Color4B(0, 255, 0, 255)));
  list.popClip();
  list.popClip();
  list.addQuad(Solid(600, 1200, 720, 1280, Color4B(255, 255, 0, 255)));  // after the clips: unclipped
  Draw(list);
  EXPECT_TRUE(Near(At(40, 600), 0, 255, 0));
  EXPECT_TRUE(Near(At(300, 600), 0, 0, 0));  // right of the inner clip
  EXPECT_TRUE(Near(At(40, 100), 0, 0, 0));   // above the outer clip
  EXPECT_TRUE(Near(At(350, 10), 255, 255, 0));
}

TEST_P(SdlBackendRenderTest, StencilsClipToTheirShapeOrAtLeastTheirBox) {
  DrawList list;
  engine::ClipPushCommand tri;
  tri.kind = engine::ClipPushCommand::Kind::Stencil;
  tri.polygons.push_back({Vec2(0, 0), Vec2(720, 0), Vec2(0, 1280)});
  list.pushClip(tri);
  list.addQuad(Solid(0, 0, 720, 1280, Color4B(0, 0, 255, 255)));
  list.popClip();
  // A hole: everything but the middle square.
  engine::ClipPushCommand hole;
  hole.kind = engine::ClipPushCommand::Kind::Stencil;
  hole.inverted = true;
  hole.polygons.push_back({Vec2(600, 1100), Vec2(700, 1100), Vec2(700, 1200), Vec2(600, 1200)});
  list.pushClip(hole);
  list.addQuad(Solid(560, 1060, 720, 1280, Color4B(255, 255, 255, 255)));
  list.popClip();
  Draw(list);
  EXPECT_TRUE(Near(At(40, 600), 0, 0, 255));   // inside the triangle
  EXPECT_TRUE(Near(At(285, 25), 255, 255, 255));  // around the hole
  if (backend_->drawsExactStencils()) {
    EXPECT_TRUE(Near(At(300, 40), 0, 0, 0));     // in the triangle's box, outside the shape
    EXPECT_TRUE(Near(At(325, 65), 0, 0, 0));     // in the hole
  }
}

TEST_P(SdlBackendRenderTest, TextDrawsInsideItsBoxWithTheOutlineAround) {
  DrawList list;
  engine::TextCommand t;
  t.text = "Hello";
  t.fontSize = 80;
  t.color = Color4B(255, 255, 255, 255);
  t.outlineColor = Color4B(255, 0, 0, 255);
  t.outlineWidth = 4;
  t.boxSize = engine::Size(720, 200);
  t.hAlign = engine::TextHAlign::Center;
  t.vAlign = engine::TextVAlign::Center;
  t.transform = engine::AffineTransformMake(1, 0, 0, 1, 0, 600);  // box 600..800 design = frame y 240..340
  list.addText(t);
  Draw(list);
  int white = 0, red = 0, outside = 0;
  for (int y = 0; y < 640; y += 2)
    for (int x = 0; x < 360; x += 2) {
      Pixel p = At(x, y);
      bool lit = p.r > 60 || p.g > 60 || p.b > 60;
      if (!lit) continue;
      if (y < 230 || y > 350) ++outside;
      if (Near(p, 255, 255, 255, 40)) ++white;
      if (Near(p, 255, 0, 0, 60)) ++red;
    }
  EXPECT_GT(white, 40);
  EXPECT_GT(red, 40);
  EXPECT_EQ(outside, 0);
  // Measured sizes come from the font, in design units.
  engine::Size one = backend_->measureText("", 40, "Hello");
  engine::Size two = backend_->measureText("", 40, "Hello\nHello");
  EXPECT_GT(one.width, 60.f);
  EXPECT_NEAR(two.height, 2 * one.height, 1.f);
  EXPECT_NEAR(two.width, one.width, 0.5f);
}

TEST_P(SdlBackendRenderTest, MouseEscapeAndFocusBecomeEngineEvents) {
  auto* d = engine::Director::getInstance();
  auto* scene = engine::create<engine::Scene>();
  ASSERT_NE(scene, nullptr);
  d->replaceSceneNow(scene);
  std::vector<std::pair<char, Vec2>> touches;
  int backKeys = 0;
  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
    touches.push_back({'b', t->getLocation()});
    return true;
  };
  touch->onTouchMoved = [&](engine::Touch* t, engine::Event*) { touches.push_back({'m', t->getLocation()}); };
  touch->onTouchEnded = [&](engine::Touch* t, engine::Event*) { touches.push_back({'e', t->getLocation()}); };
  d->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode k, engine::Event*) {
    if (k == engine::EventKeyboard::KeyCode::KEY_BACK) ++backKeys;
  };
  d->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  auto mouse = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a touch
  mouse(SDL_MOUSEBUTTONDOWN, 90, 160);
  mouse(SDL_MOUSEMOTION, 180, 320);
  mouse(SDL_MOUSEBUTTONUP, 360, 640);
  SDL_Event key{};
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  backend_->pollEvents(*d->getEventDispatcher());

  // 640 px tall shows 1280 design units: two units a pixel, y flipped.
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].first, 'b');
  EXPECT_EQ(touches[0].second, Vec2(180, 960));
  EXPECT_EQ(touches[1].first, 'm');
  EXPECT_EQ(touches[1].second, Vec2(360, 640));
  EXPECT_EQ(touches[2].first, 'e');
  EXPECT_EQ(touches[2].second, Vec2(720, 0));
  EXPECT_EQ(backKeys, 1);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  backend_->pollEvents(*d->getEventDispatcher());
  EXPECT_FALSE(d->isAnimating());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
  backend_->pollEvents(*d->getEventDispatcher());
  EXPECT_TRUE(d->isAnimating());
}

// The window is dragged to another shape. A narrow one is fitted to the
// design width with bars above and below (the board's right columns stay);
// a wide one keeps the height with bars left and right; the design area is
// centred, and what the scene draws beyond it stays out of the bars.
TEST_P(SdlBackendRenderTest, AResizedWindowShowsTheWholeDesignAreaCentredBetweenBlackBars) {
  struct Probe {
    int x, y;
    bool red;
  };
  struct Case {
    const char* name;
    int w, h;
    std::vector<Probe> probes;
  } cases[] = {
      {"narrow", 300, 640, {{150, 20, false}, {150, 620, false}, {1, 320, true}, {298, 320, true}, {150, 58, true}}},
      // (Smaller than the window was made: an offscreen GL window cannot grow.)
      {"wide", 360, 400, {{30, 200, false}, {330, 200, false}, {70, 200, true}, {290, 200, true}, {180, 1, true}}},
  };
  auto* d = engine::Director::getInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend_->setWindowSize(c.w, c.h);
    d->setBackend(backend_);
    if (d->getFrameSize() != engine::Size(static_cast<float>(c.w), static_cast<float>(c.h))) {
      backend_->setWindowSize(360, 640);
      GTEST_SKIP() << "the " << GetParam() << " renderer does not follow a resized offscreen window";
    }
    DrawList list;
    list.addQuad(Solid(0, 0, 720, 1280, Color4B(255, 0, 0, 255)));
    list.addQuad(Solid(720, -400, 1400, 1700, Color4B(0, 255, 0, 255)));  // right of the design area
    list.addQuad(Solid(-700, 1280, 1400, 1700, Color4B(0, 255, 0, 255)));  // above it
    Draw(list);
    for (const auto& p : c.probes) {
      Pixel px = At(p.x, p.y);
      EXPECT_TRUE(p.red ? Near(px, 255, 0, 0) : Near(px, 0, 0, 0))
          << "(" << p.x << ", " << p.y << ") is " << px.r << "," << px.g << "," << px.b;
    }
  }
  backend_->setWindowSize(360, 640);
  d->setBackend(backend_);
}

// Tiles cut from one sheet, laid edge to edge at a scale that puts their
// edges between pixels: no gap shows the black behind them, and no
// neighbouring picture of the sheet bleeds in along the edges.
TEST_P(SdlBackendRenderTest, TilesFromASheetMeetWithoutSeamsAtAnOddScale) {
  auto* d = engine::Director::getInstance();
  backend_->setWindowSize(350, 622);
  d->setBackend(backend_);
  if (d->getFrameSize() != engine::Size(350, 622)) {
    backend_->setWindowSize(360, 640);
    GTEST_SKIP() << "the " << GetParam() << " renderer does not follow a resized offscreen window";
  }
  // A sheet of two 8-pixel tiles: white, then red.
  static int serial = 0;
  fs::path sheet = fs::temp_directory_path() /
                   ("qm_tiles_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".png");
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(img, nullptr);
  SDL_Rect left{0, 0, 8, 8}, right{8, 0, 8, 8};
  SDL_FillRect(img, &left, SDL_MapRGBA(img->format, 255, 255, 255, 255));
  SDL_FillRect(img, &right, SDL_MapRGBA(img->format, 255, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(img, sheet.string().c_str()), 0);
  SDL_FreeSurface(img);

  const float x0 = 3.3f, y0 = 7.7f, size = 77.f;
  const int n = 9;
  DrawList list;
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      engine::QuadCommand q =
          Solid(x0 + col * size, y0 + row * size, x0 + (col + 1) * size, y0 + (row + 1) * size, Color4B::WHITE,
                sheet.string());
      q.sourceRect = engine::Rect(0, 0, 8, 8);
      q.pixelSnap = true;
      list.addQuad(q);
    }
  Draw(list);
  Vec2 topLeft = d->designToFrame(Vec2(x0, y0 + n * size));
  Vec2 bottomRight = d->designToFrame(Vec2(x0 + n * size, y0));
  int seams = 0, inside = 0;
  for (int y = static_cast<int>(topLeft.y) + 2; y < static_cast<int>(bottomRight.y) - 2; ++y)
    for (int x = static_cast<int>(topLeft.x) + 2; x < static_cast<int>(bottomRight.x) - 2; ++x, ++inside)
      if (!Near(At(x, y), 255, 255, 255, 8)) ++seams;
  EXPECT_GT(inside, 100000);
  EXPECT_EQ(seams, 0);
  fs::remove(sheet);
  backend_->setWindowSize(360, 640);
  d->setBackend(backend_);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlBackendRenderTest, ::testing::Values("opengl", "software"));

}  // namespace
#endif
