/*
 * Runs actions on nodes of a live scene and checks where the nodes end up, how often callbacks
 * fire and when an action leaves its node. Time moves in two ways: mainLoop takes one frame of a
 * chosen length, to show what happens when a frame spans several actions, while frames(n) takes n
 * steps of 1/60 s. Shake counts its own updates and stops, so the tests can see the calls that an
 * action gets from the engine. The last tests cover actions on nodes outside the scene, clones,
 * refused actions and a director reset.
 */
#include <cmath>

#include "EngineFixture.h"

using namespace engine;

namespace {
// A game-style custom action: shakes around the start position and puts the
// node back when stopped.
class Shake : public ActionInterval {
 public:
  // The call is qualified because inside the class a plain create finds this static method and
  // hides the engine's template.
  static Shake* create(float duration, float strength) {
    Shake* s = engine::create<Shake>(duration);
    if (s) s->strength_ = strength;
    return s;
  }
  // The origin is taken at the start, not in create(), so a test may place the node after making
  // the action and still get it back there.
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    origin_ = target->getPosition();
  }
  // Each offset is added to origin_, not to the current position, so shakes do not add up and the
  // node stays within strength_ of its start. The curve does not end at zero: at t = 1 with
  // strength 5 it is sin(40) * 5, about 3.7, which is why stop() has to put the node back.
  void update(float t) override {
    ++updates;
    if (target_) target_->setPosition(origin_ + Vec2(std::sin(t * 40.f) * strength_, 0));
  }
  // The position is restored before the base class stops the action, while target_ is still there
  // to use.
  void stop() override {
    if (target_) target_->setPosition(origin_);
    ++stops;
    ActionInterval::stop();
  }
  // Read by the tests after the action has left its node, so those tests hold a reference of their
  // own.
  int updates = 0;
  int stops = 0;

 private:
  Vec2 origin_;
  float strength_ = 0.f;
};
}  // namespace

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
    node = create<Node>();
    scene->addChild(node);
  }
  // Plain pointers that own nothing: the node is kept by the scene, so a test that drops the scene
  // must not use them afterwards.
  Scene* scene = nullptr;
  Node* node = nullptr;
};

// The sequence lasts 0.3 s and the single frame 0.5 s, so both moves and both calls fall into one
// update. The frames that follow show that a finished sequence does not fire its calls again.
TEST_F(ActionTest, OneLongFrameCompletesASequenceAndRunsEachCallOnceInOrder) {
  std::string log;
  node->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { log += "1"; }),
                                   MoveBy::create(0.1f, Vec2(0, 10)), CallFunc::create([&] { log += "2"; }),
                                   nullptr));
  director()->mainLoop(0.5f);
  EXPECT_EQ(log, "12");
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  frames(5);
  EXPECT_EQ(log, "12");
}

// Three frames of 0.15 s over two moves of 0.2 s: the first ends at 10 * 0.15 / 0.2 = 7.5. A
// sequence that dropped the time left at the boundary would stand at 10, not 15, after the second.
TEST_F(ActionTest, SequenceCarriesTimeAcrossSubActionBoundaries) {
  std::vector<float> xs;
  node->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(10, 0)), nullptr));
  for (int i = 0; i < 3; ++i) {
    director()->mainLoop(0.15f);
    xs.push_back(node->getPositionX());
  }
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], 7.5f, 1e-4);
  EXPECT_NEAR(xs[1], 15.f, 1e-4);  // 0.2 s of the first, 0.1 s of the second
  EXPECT_NEAR(xs[2], 20.f, 1e-4);
}

// After 0.25 s the 0.1 s cycle has ended twice and the fade is over, while the move is still under
// way. The next frame has time for many more cycles, but Repeat stops at its third.
TEST_F(ActionTest, SpawnAndRepeatFinishEveryPartInALongFrame) {
  int calls = 0;
  node->runAction(Spawn::create(MoveTo::create(0.3f, Vec2(30, 0)), FadeOut::create(0.1f),
                                Repeat::create(Sequence::create(DelayTime::create(0.1f),
                                                                CallFunc::create([&] { ++calls; }), nullptr),
                                               3),
                                nullptr));
  director()->mainLoop(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(node->getOpacity(), 0);
  director()->mainLoop(1.f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, RepeatForeverKeepsCyclingAndCarriesLeftoverTime) {
  int calls = 0;
  node->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr)));
  // 0.35 s holds three cycles and leaves 0.05 s. The next 0.05 s completes the fourth only if that
  // remainder was kept; a cycle restarted from zero would leave the count at 3.
  director()->mainLoop(0.35f);
  EXPECT_EQ(calls, 3);
  director()->mainLoop(0.05f);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, EndValuesAreExact) {
  struct Case {
    const char* name;
    // A factory rather than a finished action, so that each action is made just before its node
    // runs it.
    std::function<Action*()> make;
    std::function<bool(Node*)> check;
  };
  // The first point is the end of the curve, as the BezierTo case checks; the other two are its
  // control points.
  BezierConfig bez{Vec2(100, 0), Vec2(20, 80), Vec2(80, 80)};
  // RotateTo takes the shorter way round: from 0 to 350 degrees it turns back by 10 and ends at
  // -10, not 350. RotateBy does not wrap, so 450 stays 450.
  const Case cases[] = {
      {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(7, 9)); }, [](Node* n) { return n->getPosition() == Vec2(7, 9); }},
      {"ScaleTo xy", [] { return ScaleTo::create(0.5f, 2.f, 3.f); },
       [](Node* n) { return n->getScaleX() == 2.f && n->getScaleY() == 3.f; }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 0.5f); }, [](Node* n) { return n->getScale() == 0.5f; }},
      {"RotateBy", [] { return RotateBy::create(0.5f, 450.f); }, [](Node* n) { return n->getRotation() == 450.f; }},
      {"RotateTo short way", [] { return RotateTo::create(0.5f, 350.f); },
       [](Node* n) { return std::fabs(n->getRotation() - (-10.f)) < 1e-3f; }},
      {"FadeTo", [] { return FadeTo::create(0.5f, 77); }, [](Node* n) { return n->getOpacity() == 77; }},
      {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); },
       [](Node* n) { return n->getColor() == Color3B(10, 20, 30); }},
      {"BezierTo", [bez] { return BezierTo::create(0.5f, bez); },
       [](Node* n) { return n->getPosition().fuzzyEquals(Vec2(100, 0), 1e-3f); }},
      {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(50, 5), 30.f, 3); },
       [](Node* n) { return n->getPosition().fuzzyEquals(Vec2(50, 5), 1e-3f); }},
      {"EaseBackIn", [] { return EaseBackIn::create(MoveTo::create(0.5f, Vec2(5, 0))); },
       [](Node* n) { return n->getPosition() == Vec2(5, 0); }},
      {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.5f, Vec2(5, 0))); },
       [](Node* n) { return n->getPosition() == Vec2(5, 0); }},
      {"EaseSineInOut", [] { return EaseSineInOut::create(FadeIn::create(0.5f)); },
       [](Node* n) { return n->getOpacity() == 255; }},
      {"EaseExponentialIn", [] { return EaseExponentialIn::create(MoveTo::create(0.5f, Vec2(3, 3))); },
       [](Node* n) { return n->getPosition() == Vec2(3, 3); }},
      {"Hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = create<Node>();
    // Starting from 0 gives FadeIn something to do; a node already at 255 would pass that case
    // without any action.
    n->setOpacity(0);
    scene->addChild(n);
    n->runAction(c.make());
    frames(40);  // 0.67 s
    EXPECT_TRUE(c.check(n));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, EaseCurvesStartAndEndOnTheirEndpoints) {
  using Factory = ActionEase* (*)(ActionInterval*);
  // Each create returns its own type, so the lambdas bring them to one signature; having no
  // captures, they convert to plain function pointers.
  const std::pair<const char*, Factory> eases[] = {
      {"SineIn", [](ActionInterval* a) -> ActionEase* { return EaseSineIn::create(a); }},
      {"SineOut", [](ActionInterval* a) -> ActionEase* { return EaseSineOut::create(a); }},
      {"ExpoOut", [](ActionInterval* a) -> ActionEase* { return EaseExponentialOut::create(a); }},
      {"BackOut", [](ActionInterval* a) -> ActionEase* { return EaseBackOut::create(a); }},
      {"BackIn", [](ActionInterval* a) -> ActionEase* { return EaseBackIn::create(a); }},
  };
  for (auto& [name, make] : eases) {
    SCOPED_TRACE(name);
    // The delay is only something to wrap: ease() is called directly, without a node or a running
    // frame.
    ActionEase* e = make(DelayTime::create(1.f));
    EXPECT_NEAR(e->ease(0.f), 0.f, 1e-3);
    EXPECT_NEAR(e->ease(1.f), 1.f, 1e-3);
  }
  // Back eases overshoot on purpose.
  EXPECT_LT(EaseBackIn::create(DelayTime::create(1.f))->ease(0.2f), 0.f);
  EXPECT_GT(EaseBackOut::create(DelayTime::create(1.f))->ease(0.8f), 1.f);
}

// Both moves run at once on one node, so each may add only its own share per frame. If each set
// the position from its own start, the later one would overwrite the other and the node would miss
// (60, 60).
TEST_F(ActionTest, MoveByStacksWithOtherMoves) {
  node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  node->runAction(MoveBy::create(1.f, Vec2(0, 60)));
  frames(60);
  EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(60, 60), 1e-3f));
}

TEST_F(ActionTest, StopByTagStopsOnlyTaggedActionsAndCallsStopOnce) {
  Shake* shake = Shake::create(10.f, 5.f);
  shake->setTag(7);
  // The node lets go of the action when it stops, and the counters are read after that; release()
  // at the end balances this.
  shake->retain();
  node->setPosition(100, 100);
  node->runAction(shake);
  Action* other = node->runAction(RotateBy::create(10.f, 90.f));
  other->setTag(8);
  Action* third = node->runAction(DelayTime::create(10.f));
  third->setTag(7);
  frames(3);
  EXPECT_EQ(node->getActionByTag(7), shake);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 2u);
  // Two actions carry tag 7, but this call stops just the first one added, the shake;
  // stopAllActionsByTag below takes the other and leaves the one tagged 8.
  node->stopActionByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  EXPECT_EQ(shake->stops, 1);
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  node->stopAllActionsByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  frames(2);
  EXPECT_EQ(shake->stops, 1);
  // One update for each of the three frames before the stop, and none from the two frames after
  // it.
  EXPECT_EQ(shake->updates, 3);
  shake->release();
}

TEST_F(ActionTest, ACustomIntervalActionIsUpdatedAndStoppedOnceAtItsEnd) {
  Shake* shake = Shake::create(0.1f, 5.f);
  shake->retain();
  node->setPosition(10, 10);
  node->runAction(shake);
  // 0.1 s is six frames, so the action ends by itself here and no test code stops it. Its last
  // update leaves the node off its start, so the position check passes only if stop() ran.
  frames(10);
  EXPECT_EQ(shake->stops, 1);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  shake->release();
}

TEST_F(ActionTest, RemoveSelfAndCallbacksThatRemoveTheNodeEndTheSequenceSafely) {
  int after = 0;
  // The 0.5 s frame below reaches RemoveSelf and the call after it in one update, so the sequence
  // has to notice in mid-step that its node is gone.
  node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                   CallFunc::create([&] { ++after; }), nullptr));
  // A sibling removes itself from a CallFunc and stops its other actions.
  Node* sibling = create<Node>();
  scene->addChild(sibling);
  sibling->runAction(Sequence::create(CallFunc::create([sibling] { sibling->removeFromParent(); }),
                                      MoveBy::create(1.f, Vec2(1, 1)), nullptr));
  // A second action on the same node, which is removed while the node's actions are being updated.
  sibling->runAction(RotateBy::create(1.f, 10.f));
  director()->mainLoop(0.5f);
  EXPECT_EQ(after, 0);  // cleanup stopped the rest of the sequence
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // Two more frames would touch any record left behind by the removed nodes.
  frames(2);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
  // No parent holds this node yet, so the RefPtr keeps it alive through the frames before it
  // enters.
  RefPtr<Node> loose = create<Node>();
  loose->runAction(MoveTo::create(0.1f, Vec2(5, 5)));
  frames(10);
  EXPECT_EQ(loose->getPosition(), Vec2());
  scene->addChild(loose.get());
  frames(10);
  EXPECT_EQ(loose->getPosition(), Vec2(5, 5));
}

// The copy is made before either sequence runs. Each must have its own inner actions: shared ones
// would keep one target and one elapsed time for both nodes.
TEST_F(ActionTest, ClonesAreFreshCopies) {
  Sequence* seq = Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), DelayTime::create(0.1f), nullptr);
  Sequence* copy = seq->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
  node->runAction(seq);
  Node* other = create<Node>();
  scene->addChild(other);
  other->runAction(copy);
  frames(20);
  EXPECT_EQ(node->getPosition(), Vec2(1, 0));
  EXPECT_EQ(other->getPosition(), Vec2(1, 0));
}

TEST_F(ActionTest, SpeedTargetedActionAndBlinkBehave) {
  // Speed doubles the pace.
  node->runAction(Speed::create(MoveBy::create(1.f, Vec2(10, 0)), 2.f));
  // A targeted action moves another node while running on this one.
  Node* other = create<Node>();
  scene->addChild(other);
  node->runAction(TargetedAction::create(other, MoveTo::create(0.5f, Vec2(0, 8))));
  // Blink ends with the visibility the node had before.
  Node* blinker = create<Node>();
  scene->addChild(blinker);
  blinker->runAction(Blink::create(0.5f, 3));
  // At double speed the 1 s move takes 0.5 s, so after 0.25 s both moves are halfway, at 5 and 4.
  // The 30 frames after that bring the total to 0.75 s, past the end of all three actions.
  frames(15);  // 0.25 s
  EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3);
  EXPECT_NEAR(other->getPositionY(), 4.f, 1e-3);
  frames(30);
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  EXPECT_EQ(other->getPosition(), Vec2(0, 8));
  EXPECT_TRUE(blinker->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions() + blinker->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRunTwiceIsRefusedAndANullActionIgnored) {
  // Made before the refused call, so that it catches the message logged there.
  LogCapture log;
  Action* a = node->runAction(DelayTime::create(1.f));
  node->runAction(a);
  EXPECT_EQ(node->runAction(nullptr), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(log.contains("already running"));
}

// A node keeps its action record itself; a director reset replaces the
// manager, and the new one must not take the old record for its own.
TEST_F(ActionTest, ANodeThatOutlivesAResetStartsAFreshWithTheNewManager) {
  // The reference keeps the node alive when the reset lets go of the scene that held it.
  RefPtr<Node> survivor = create<Node>();
  scene->addChild(survivor.get());
  survivor->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
  frames(1);
  ASSERT_EQ(survivor->getNumberOfRunningActions(), 1u);
  director()->reset();
  EXPECT_EQ(survivor->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(survivor->getActionByTag(-1), nullptr);
  survivor->stopAllActions();  // nothing to stop, nothing stale touched
  auto* next = create<Scene>();
  director()->replaceSceneNow(next);
  ASSERT_EQ(survivor->getParent(), nullptr);  // the old scene let it go
  next->addChild(survivor.get());
  int calls = 0;
  // Shows that the node is not only cleared but usable: the new manager runs its action once and
  // then drops it.
  survivor->runAction(CallFunc::create([&] { ++calls; }));
  frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(survivor->getNumberOfRunningActions(), 0u);
  // Both pointers refer to the scene from before the reset, so they are cleared rather than left
  // to dangle.
  scene = nullptr;
  node = nullptr;
}
