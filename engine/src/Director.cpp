/*
 * Drives the frame and owns the scheduler, action manager and event dispatcher that take part in
 * it. mainLoop() runs queued functions, polls input, updates, switches scenes, draws and presents,
 * in that order. A scene change has two steps: replaceScene() parks the scene in next_, and
 * setNextScene() makes the switch. updateResolution() derives the scale, visible size and offset
 * that the conversions between frame and design coordinates share.
 */
#include "engine/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "headless/HeadlessBackend.h"

namespace engine {

std::atomic<Director*> Director::instance_{nullptr};

Director* Director::createInstance() {
  // Never destroyed: nodes that outlive main() still reach the scheduler.
  static Director* director = new Director();
  // Stored only once construction is complete, so another thread that loads the pointer with
  // acquire order sees a finished object.
  instance_.store(director, std::memory_order_release);
  return director;
}

Director::Director()
    : headless_(std::make_unique<HeadlessBackend>()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {
  backend_ = headless_.get();
  // Actions run first in every frame, before node updates and timers.
  ActionManager* am = actionManager_.get();
  // The callback holds a bare pointer to the manager, so manager and scheduler have to be replaced
  // as a pair, as reset() does.
  scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
  updateResolution();
}

Director::~Director() = default;

void Director::setBackend(Backend* backend) {
  // The director does not own a backend passed in here; null goes back to its own headless one.
  backend_ = backend ? backend : headless_.get();
  updateResolution();
}

Backend* Director::getBackend() const { return backend_; }

void Director::setFrameSize(const Size& size) {
  frameSize_ = size;
  frameSizeSet_ = true;
  updateResolution();
}

Size Director::getFrameSize() const {
  Size s = frameSizeSet_ ? frameSize_ : backend_->getFrameSize();
  // An empty frame, such as a window without a size yet, counts as the design size. The scale is
  // then 1 and later divisions by it stay valid.
  if (s.width <= 0.f || s.height <= 0.f) return designSize_;
  return s;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // updateResolution() divides by both sides, so zero must not get through.
  if (width <= 0.f || height <= 0.f) {
    logError("engine", "setDesignResolutionSize: the size must be positive");
    return;
  }
  designSize_ = Size(width, height);
  policy_ = policy;
  updateResolution();
}

Size Director::getDesignResolutionSize() const { return designSize_; }

// Also run at the start of each frame, which picks up a backend whose size has changed.
void Director::updateResolution() {
  Size frame = getFrameSize();
  viewportOffset_ = Vec2();
  switch (policy_) {
    case ResolutionPolicy::FIXED_WIDTH:
      scaleX_ = scaleY_ = frame.width / designSize_.width;
      // The width sets the scale and the visible height follows. Design 720x1280 in a 1080x2400
      // frame gives scale 1.5 and a visible size of 720x1600.
      visibleSize_ = Size(designSize_.width, frame.height / scaleY_);
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
    case ResolutionPolicy::SHOW_ALL:
      // The height fills unless the frame is too narrow for the design
      // width; then the width does.
      scaleX_ = scaleY_ = std::min(frame.width / designSize_.width, frame.height / designSize_.height);
      visibleSize_ = designSize_;
      // Bars of whole pixels keep the picture's pixel grid where the scale
      // puts it, so nothing shifts by a fraction when the window grows.
      viewportOffset_ = Vec2(std::round((frame.width - designSize_.width * scaleX_) / 2.f),
                             std::round((frame.height - designSize_.height * scaleY_) / 2.f));
      break;
  }
  visibleOrigin_ = Vec2();
}

Rect Director::getViewportRect() const {
  // The offset's y is the bar below the picture (design y grows upwards).
  const Size size(visibleSize_.width * scaleX_, visibleSize_.height * scaleY_);
  // Turns the lower bar into a distance from the top. With 5 spare pixels the lower bar rounds to
  // 3, so the top one comes out as 2.
  return Rect(viewportOffset_.x, getFrameSize().height - viewportOffset_.y - size.height, size.width, size.height);
}

Size Director::getVisibleSize() const { return visibleSize_; }
Vec2 Director::getVisibleOrigin() const { return visibleOrigin_; }
Size Director::getWinSize() const { return visibleSize_; }
float Director::getFrameScale() const { return scaleX_; }

Vec2 Director::frameToDesign(const Vec2& framePoint) const {
  Size frame = getFrameSize();
  float x = (framePoint.x - viewportOffset_.x) / scaleX_;
  // Frame y grows downwards and design y upwards, hence the subtraction from the height. With bars
  // of 240 at scale 1.5, frame y 1200 of 2400 becomes (2400 - 1200 - 240) / 1.5 = 640, the middle
  // of 1280.
  float y = (frame.height - framePoint.y - viewportOffset_.y) / scaleY_;
  return Vec2(x, y) + visibleOrigin_;
}

Vec2 Director::designToFrame(const Vec2& designPoint) const {
  Size frame = getFrameSize();
  Vec2 p = designPoint - visibleOrigin_;
  return Vec2(p.x * scaleX_ + viewportOffset_.x, frame.height - viewportOffset_.y - p.y * scaleY_);
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr) {
    logError("engine", "replaceScene: null scene");
    return;
  }
  // Already waiting, so next_ holds its reference and must not take another.
  if (scene == next_) return;
  scene->retain();
  // A scene that is replaced while still waiting is let go without ever being entered.
  if (next_) next_->release();
  next_ = scene;
}

void Director::replaceSceneNow(Scene* scene) {
  replaceScene(scene);
  setNextScene();
}

void Director::setNextScene() {
  Scene* incoming = next_;
  // Emptied before any scene callback runs, so a replaceScene() made from one waits for the next
  // switch and is not lost.
  next_ = nullptr;
  if (incoming == nullptr) return;
  Scene* old = running_;
  if (incoming == old) {
    // Asking for the scene that is already running gives back the extra reference and triggers no
    // exit or enter.
    incoming->release();
    return;
  }
  // Fingers down on the old scene are cancelled before it leaves.
  dispatcher_->cancelAllTouches();
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  // The reference held by next_ passes to running_. The old scene is released only after the new
  // one has entered, so it is still alive during onEnter().
  running_ = incoming;
  incoming->onEnter();
  incoming->onEnterTransitionDidFinish();
  if (old) old->release();
}

void Director::mainLoop(float dt) {
  deltaTime_ = dt;
  updateResolution();
  // Queued functions, input and the pool at the end are served even while animation is stopped.
  scheduler_->runMainThreadFunctions();
  backend_->pollEvents(*dispatcher_);
  if (animating_) {
    if (!paused_) scheduler_->update(dt);
    // Comes after the update, so a scene requested there is drawn in this same frame. It also runs
    // while paused, so scenes can still change then.
    setNextScene();
    drawList_.clear();
    if (running_ && drawing_) running_->visit(drawList_, AffineTransform::IDENTITY, DrawState{});
    if (displayStats_) {
      char text[96];
      // The count is taken before the stats text joins the list, so it leaves itself out. A dt of
      // 0 shows 0.0 instead of dividing by zero.
      std::snprintf(text, sizeof text, "%.1f fps\n%zu draws", dt > 0.f ? 1.0 / dt : 0.0, drawList_.size());
      TextCommand stats;
      stats.text = text;
      stats.fontSize = 20.f;
      stats.color = Color4B::WHITE;
      stats.transform = AffineTransformMake(1, 0, 0, 1, visibleOrigin_.x + 4.f, visibleOrigin_.y + 4.f);
      drawList_.addText(std::move(stats));
    }
    backend_->present(drawList_);
    dispatcher_->dispatchCustomEvent(EVENT_AFTER_DRAW);
    ++totalFrames_;
    totalTime_ += dt;
  }
  // Last in the frame, so autoreleased objects survive until everything above is done with them.
  AutoreleasePool::getInstance()->clear();
}

void Director::performInMainThread(std::function<void()> fn) { scheduler_->performFunctionInMainThread(std::move(fn)); }

void Director::applicationDidEnterBackground() {
  stopAnimation();
  dispatcher_->dispatchCustomEvent(EVENT_COME_TO_BACKGROUND);
}

void Director::applicationWillEnterForeground() {
  startAnimation();
  dispatcher_->dispatchCustomEvent(EVENT_COME_TO_FOREGROUND);
}

void Director::end() {
  // A waiting scene was never entered, so it needs no exit calls.
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (running_) {
    dispatcher_->cancelAllTouches();
    Scene* old = running_;
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
    // Cleared before the release, so code run by the scene's destruction does not find it as the
    // running scene.
    running_ = nullptr;
    old->release();
  }
  AutoreleasePool::getInstance()->clear();
}

void Director::reset() {
  // Scenes leave first, while the dispatcher and scheduler they used are still in place.
  end();
  // New parts first, old ones destroyed after: what they release may call
  // back into the director.
  auto oldDispatcher = std::move(dispatcher_);
  auto oldActions = std::move(actionManager_);
  auto oldScheduler = std::move(scheduler_);
  dispatcher_ = std::make_unique<EventDispatcher>();
  actionManager_ = std::make_unique<ActionManager>();
  scheduler_ = std::make_unique<Scheduler>();
  // The old scheduler's callback is bound to the old manager, so the new pair needs its own
  // registration.
  ActionManager* am = actionManager_.get();
  scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
  oldDispatcher.reset();
  oldActions.reset();
  oldScheduler.reset();

  headless_ = std::make_unique<HeadlessBackend>();
  // backend_ may have pointed at the headless backend just replaced, so it is set before
  // updateResolution() can ask it for a size.
  backend_ = headless_.get();
  frameSize_ = Size();
  frameSizeSet_ = false;
  designSize_ = Size(720, 1280);
  policy_ = ResolutionPolicy::FIXED_HEIGHT;
  animationInterval_ = 1.0 / 60.0;
  animating_ = true;
  paused_ = false;
  totalFrames_ = 0;
  deltaTime_ = 0.f;
  totalTime_ = 0.0;
  displayStats_ = false;
  drawing_ = true;
  projection_ = Projection::_2D;
  drawList_.clear();
  updateResolution();
  // end() has cleared the pool once; this takes what was added while the old parts were destroyed.
  AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
