/*
 * Stands in for a window: it counts or records the frames it is given and replays input queued by
 * the caller. The queue calls only store events in frame pixels; pollEvents later converts them to
 * design coordinates through the director and injects them in the order they were queued.
 */
#include "headless/HeadlessBackend.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

namespace {
enum Kind { kBegan, kMoved, kEnded, kBack };
}

HeadlessBackend::HeadlessBackend(Size frameSize) : frameSize_(frameSize) {}

// The count goes up for every frame, while the costly copy is made only when recording is on.
void HeadlessBackend::present(const DrawList& list) {
  ++frameCount_;
  if (recordAll_) frames_.push_back(list);
}

// A reference to the director's current list, not a snapshot; copy it to compare frames.
const DrawList& HeadlessBackend::lastFrame() const { return Director::getInstance()->getDrawList(); }

void HeadlessBackend::pollEvents(EventDispatcher& dispatcher) {
  Director* director = Director::getInstance();
  while (!input_.empty()) {
    Input in = input_.front();
    // The event is copied and removed before it is dispatched, so a handler may queue more input
    // without disturbing it. Such input is delivered in this same loop.
    input_.pop_front();
    Vec2 p = director->frameToDesign(in.point);
    switch (in.kind) {
      case kBegan: dispatcher.injectTouchBegan(in.id, p); break;
      case kMoved: dispatcher.injectTouchMoved(in.id, p); break;
      case kEnded: dispatcher.injectTouchEnded(in.id, p); break;
      // Takes kBack, which has no use for the converted point.
      default: dispatcher.injectBackKey(); break;
    }
  }
}

void HeadlessBackend::queueTouchBegan(int id, const Vec2& framePoint) { input_.push_back({kBegan, id, framePoint}); }
void HeadlessBackend::queueTouchMoved(int id, const Vec2& framePoint) { input_.push_back({kMoved, id, framePoint}); }
void HeadlessBackend::queueTouchEnded(int id, const Vec2& framePoint) { input_.push_back({kEnded, id, framePoint}); }
void HeadlessBackend::queueBackKey() { input_.push_back({kBack, 0, Vec2()}); }

}  // namespace engine
