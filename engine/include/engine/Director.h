#pragma once
// The director: the running scene, the frame loop and the design-resolution
// mapping. Frames are driven by mainLoop(dt) with the caller's dt (tests
// pass a virtual clock; the desktop host measures real time).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class Backend;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
  // The design height fills the frame height, and the design area is shown
  // whole and centred: the game lays its boards out on the design width, so
  // a frame wider than the design shows bars left and right, and one
  // narrower than the design is fitted to its width with bars above and
  // below instead of losing the columns on the right. The visible area is
  // the design area.
  FIXED_HEIGHT,
  // The design width fills the frame width.
  FIXED_WIDTH,
  // The whole design area is shown, letter-boxed.
  SHOW_ALL,
};

// Custom events the director sends.
inline constexpr const char* EVENT_COME_TO_BACKGROUND = "event_come_to_background";
inline constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";
inline constexpr const char* EVENT_AFTER_DRAW = "director_after_draw";

class Director {
 public:
  enum class Projection { _2D, _3D };

  // Inline: asked by every node that runs an action, schedules, enters or
  // leaves the stage.
  static Director* getInstance() {
    Director* d = instance_.load(std::memory_order_acquire);
    return d != nullptr ? d : createInstance();
  }

  // --- backend and resolution ----------------------------------------------
  // Not owned; nullptr selects the built-in headless backend.
  void setBackend(Backend* backend);
  Backend* getBackend() const;
  // Frame size in pixels; by default the backend's. Tests may set it.
  void setFrameSize(const Size& size);
  Size getFrameSize() const;
  // 720 x 1280 with FIXED_HEIGHT unless changed.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const;
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // The design-space area the frame shows.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Size getWinSize() const;
  // Frame pixels per design unit.
  float getFrameScale() const;
  // Where the visible area lies in the frame: pixels, top-left origin.
  // Outside it are the bars, which backends leave black.
  Rect getViewportRect() const;
  // A window position (pixels, top-left origin) to design coordinates
  // (bottom-left origin). The one mapping every backend uses for input.
  Vec2 frameToDesign(const Vec2& framePoint) const;
  // The inverse: design coordinates to window pixels (top-left origin).
  Vec2 designToFrame(const Vec2& designPoint) const;

  // --- scenes --------------------------------------------------------------
  // Both take effect at the next frame: the old scene gets onExit (and
  // cleanup) before the new one gets onEnter.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  // Switches right away (hosts and tests that need no frame in between).
  void replaceSceneNow(Scene* scene);
  Scene* getRunningScene() const { return running_; }
  Scene* getNextScene() const { return next_; }

  // --- frame loop ------------------------------------------------------------
  // One frame: main-thread queue, backend input, scheduler (timers and
  // actions), the pending scene change, visit into the draw list, present,
  // autorelease drain.
  void mainLoop(float dt);
  // Seconds per frame the host aims at (1/60 by default).
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  // While stopped, mainLoop only runs queued functions, input and the drain.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Paused: timers and actions stop; drawing goes on.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  unsigned int getTotalFrames() const { return totalFrames_; }
  float getDeltaTime() const { return deltaTime_; }
  // Virtual seconds run by mainLoop so far.
  double getTotalTime() const { return totalTime_; }

  // Whether frames build a draw list. A headless run nobody watches turns
  // it off: the scene still updates, only nothing is drawn.
  void setDrawing(bool draw) { drawing_ = draw; }
  bool isDrawing() const { return drawing_; }

  void setDisplayStats(bool show) { displayStats_ = show; }
  bool isDisplayStats() const { return displayStats_; }
  void setProjection(Projection p) { projection_ = p; }
  Projection getProjection() const { return projection_; }

  // The previous frame's draw list.
  const DrawList& getDrawList() const { return drawList_; }

  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

  // Thread-safe: fn runs on the main thread at the start of the next frame.
  void performInMainThread(std::function<void()> fn);

  // Host notifications: stop / restart the frame loop and tell listeners
  // (EVENT_COME_TO_BACKGROUND / EVENT_COME_TO_FOREGROUND).
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();

  // Ends the running scene (onExit, cleanup) and drains the pool.
  void end();
  // Back to a fresh director: no scene, empty scheduler, action manager and
  // dispatcher, default resolution, headless backend (tests).
  void reset();

 private:
  static Director* createInstance();
  static std::atomic<Director*> instance_;
  Director();
  ~Director();
  void setNextScene();
  void updateResolution();

  Backend* backend_ = nullptr;
  std::unique_ptr<Backend> headless_;
  Size frameSize_;
  bool frameSizeSet_ = false;
  Size designSize_{720, 1280};
  ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
  Size visibleSize_{720, 1280};
  Vec2 visibleOrigin_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  Vec2 viewportOffset_;

  Scene* running_ = nullptr;
  Scene* next_ = nullptr;

  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool paused_ = false;
  unsigned int totalFrames_ = 0;
  float deltaTime_ = 0.f;
  double totalTime_ = 0.0;
  bool displayStats_ = false;
  bool drawing_ = true;
  Projection projection_ = Projection::_2D;

  DrawList drawList_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<EventDispatcher> dispatcher_;
};

}  // namespace engine
