#pragma once
// A backend without a window: a fixed frame size, recorded frames and
// queued input in frame pixels (top-left origin) delivered on the next
// frame, so tests can exercise the frame-to-design mapping.
#include <deque>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size frameSize = Size(720, 1280));

  Size getFrameSize() const override { return frameSize_; }
  void setFrameSize(const Size& s) { frameSize_ = s; }
  void present(const DrawList& list) override;
  void pollEvents(EventDispatcher& dispatcher) override;
  const char* name() const override { return "headless"; }

  // Frames presented so far.
  size_t frameCount() const { return frameCount_; }
  // The frame presented last (the director's list: not copied per frame).
  const DrawList& lastFrame() const;
  // Keep a copy of every frame (off by default: memory).
  void setRecordAll(bool record) { recordAll_ = record; }
  const std::vector<DrawList>& frames() const { return frames_; }

  // Input for the next pollEvents, in frame pixels with a top-left origin.
  void queueTouchBegan(int id, const Vec2& framePoint);
  void queueTouchMoved(int id, const Vec2& framePoint);
  void queueTouchEnded(int id, const Vec2& framePoint);
  void queueBackKey();

 private:
  struct Input {
    int kind;
    int id;
    Vec2 point;
  };
  Size frameSize_;
  size_t frameCount_ = 0;
  bool recordAll_ = false;
  std::vector<DrawList> frames_;
  std::deque<Input> input_;
};

}  // namespace engine
