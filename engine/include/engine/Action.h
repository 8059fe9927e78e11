#pragma once
// Actions: time-based changes run on a node by the action manager.
//
// An action is started on a target (startWithTarget), stepped every frame
// with the frame's dt, and stopped exactly once when it finishes or is
// removed (stopAction, stopActionByTag, stopAllActions, cleanup). Interval
// actions map elapsed time to t in [0, 1] and call update(t); the frame on
// which an interval action finishes always calls update(1). Time that one
// frame carries past the end of a sub-action flows on into the next one
// (a long frame can complete a whole Sequence, running each CallFunc once).
//
// Subclass ActionInterval for the game's own actions: override
// startWithTarget (call the base), update(t) and optionally stop (call the
// base), and give the class a create function.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  // True once the action has nothing left to do.
  virtual bool isDone() const;
  virtual void startWithTarget(Node* target);
  // Ends the action; the target is forgotten.
  virtual void stop();
  // One frame of dt seconds.
  virtual void step(float dt);
  // t in [0, 1] (eases may overshoot slightly).
  virtual void update(float t);
  // A fresh, unstarted copy; nullptr for actions that cannot be copied.
  virtual Action* clone() const { return nullptr; }

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = -1;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  FiniteTimeAction* clone() const override { return nullptr; }

 protected:
  float duration_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  // So that create<MyAction>(seconds) works for subclasses.
  bool init(float duration) { return initWithDuration(duration); }
  float getElapsed() const { return elapsed_; }
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInterval* clone() const override { return nullptr; }

 protected:
  float elapsed_ = 0.f;
  bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override { return nullptr; }

 protected:
  bool done_ = false;
};

// ---------------------------------------------------------------- interval

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool initWithDuration(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;

 protected:
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool initWithDuration(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool initWithDuration(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 protected:
  float startX_ = 1.f, startY_ = 1.f;
  float endX_ = 1.f, endY_ = 1.f;
  float deltaX_ = 0.f, deltaY_ = 0.f;
};

// Multiplies the scale at start by the given factors.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
};

// Rotates to an absolute angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool initWithDuration(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  float end_ = 0.f, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  bool initWithDuration(float duration, float deltaDegrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  float delta_ = 0.f, start_ = 0.f;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool initWithDuration(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

// Fades to 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
};

// Fades to 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  static TintTo* create(float duration, const Color3B& color);
  bool initWithDuration(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B to_, from_;
};

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
  bool initWithDuration(float duration, int16_t dr, int16_t dg, int16_t db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;

 private:
  int16_t dr_ = 0, dg_ = 0, db_ = 0;
  Color3B from_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float t) override;
  DelayTime* clone() const override;
};

// Toggles visibility `blinks` times over the duration; restores the initial
// visibility when stopped.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int blinks);
  bool initWithDuration(float duration, int blinks);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink* clone() const override;

 private:
  int blinks_ = 1;
  bool originalVisible_ = true;
};

// Control points of a cubic Bezier, relative (BezierBy) or absolute (BezierTo).
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint_1;
  Vec2 controlPoint_2;
};
using ccBezierConfig = BezierConfig;

class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool initWithDuration(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override;

 protected:
  BezierConfig config_;
  Vec2 start_;
  Vec2 previous_;
};

class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;

 private:
  BezierConfig absolute_;
};

// Moves by `delta` while hopping `jumps` times, each `height` high.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;

 protected:
  Vec2 delta_;
  float height_ = 0.f;
  int jumps_ = 1;
  Vec2 start_;
  Vec2 previous_;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;

 private:
  Vec2 end_;
};

// Runs its actions one after another.
class Sequence : public ActionInterval {
 public:
  // Null entries are skipped (a trailing nullptr is accepted).
  template <class... A>
  static Sequence* create(A... actions) {
    return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions) { return createWithVector(actions); }
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Sequence* clone() const override;

 private:
  enum class State : uint8_t { Idle, Running, Done };
  std::vector<FiniteTimeAction*> actions_;
  std::vector<float> ends_;  // cumulative end time of each action
  std::vector<State> states_;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  template <class... A>
  static Spawn* create(A... actions) {
    return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions) { return createWithVector(actions); }
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Spawn* clone() const override;

 private:
  std::vector<FiniteTimeAction*> actions_;
  std::vector<bool> done_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  bool initWithAction(FiniteTimeAction* action, unsigned int times);
  ~Repeat() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Repeat* clone() const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;
  unsigned int times_ = 1;
  unsigned int completed_ = 0;
  bool innerRunning_ = false;
};

// Restarts an interval action each time it ends, until stopped.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool initWithAction(ActionInterval* action);
  ~RepeatForever() override;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  RepeatForever* clone() const override;
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;
};

// Scales the speed of an inner action.
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);
  bool initWithAction(ActionInterval* action, float speed);
  ~Speed() override;
  float getSpeed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  Speed* clone() const override;

 private:
  ActionInterval* inner_ = nullptr;
  float speed_ = 1.f;
};

// Runs an action on another node than the one it is run on.
class TargetedAction : public ActionInterval {
 public:
  static TargetedAction* create(Node* target, FiniteTimeAction* action);
  bool initWithTarget(Node* target, FiniteTimeAction* action);
  ~TargetedAction() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  TargetedAction* clone() const override;

 private:
  Node* forced_ = nullptr;
  FiniteTimeAction* inner_ = nullptr;
};

// ------------------------------------------------------------------- eases

// Wraps an interval action and reshapes its time curve.
class ActionEase : public ActionInterval {
 public:
  bool initWithAction(ActionInterval* action);
  ~ActionEase() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_; }
  // The curve: eased time for t in [0, 1].
  virtual float ease(float t) const = 0;

 protected:
  ActionInterval* inner_ = nullptr;
};

#define QM_DECLARE_EASE(Name)                                   \
  class Name : public ActionEase {                              \
   public:                                                      \
    static Name* create(ActionInterval* action);                \
    float ease(float t) const override;                         \
    Name* clone() const override;                               \
  };
QM_DECLARE_EASE(EaseSineIn)
QM_DECLARE_EASE(EaseSineOut)
QM_DECLARE_EASE(EaseSineInOut)
QM_DECLARE_EASE(EaseExponentialIn)
QM_DECLARE_EASE(EaseExponentialOut)
QM_DECLARE_EASE(EaseExponentialInOut)
QM_DECLARE_EASE(EaseBackIn)
QM_DECLARE_EASE(EaseBackOut)
QM_DECLARE_EASE(EaseBackInOut)
QM_DECLARE_EASE(EaseBounceOut)
QM_DECLARE_EASE(EaseQuadraticActionIn)
QM_DECLARE_EASE(EaseQuadraticActionOut)
#undef QM_DECLARE_EASE

// Power curves with a rate: t^rate and friends.
class EaseRateAction : public ActionEase {
 public:
  bool initWithAction(ActionInterval* action, float rate);
  float getRate() const { return rate_; }

 protected:
  float rate_ = 2.f;
};

#define QM_DECLARE_RATE_EASE(Name)                               \
  class Name : public EaseRateAction {                           \
   public:                                                       \
    static Name* create(ActionInterval* action, float rate);     \
    float ease(float t) const override;                          \
    Name* clone() const override;                                \
  };
QM_DECLARE_RATE_EASE(EaseIn)
QM_DECLARE_RATE_EASE(EaseOut)
QM_DECLARE_RATE_EASE(EaseInOut)
#undef QM_DECLARE_RATE_EASE

// ----------------------------------------------------------------- instant

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  bool initWithFunction(std::function<void()> fn);
  void update(float t) override;
  CallFunc* clone() const override;

 private:
  std::function<void()> fn_;
};

// Calls with the target node.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool initWithFunction(std::function<void(Node*)> fn);
  void update(float t) override;
  CallFuncN* clone() const override;

 private:
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
  Show* clone() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
  Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void update(float t) override;
  ToggleVisibility* clone() const override;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  void update(float t) override;
  RemoveSelf* clone() const override;

 private:
  bool cleanup_ = true;
};

// Sets the target's position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void update(float t) override;
  Place* clone() const override;

 private:
  Vec2 position_;
};

}  // namespace engine
