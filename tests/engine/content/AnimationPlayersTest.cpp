/*
 * Drives armatures, skeletons and particle systems inside a running scene and checks when their
 * callbacks fire and when they leave the scene. Each test adds a node to the scene, starts it,
 * then steps the virtual clock with frames(), where one step is 1/60 s, so durations can be
 * checked to the exact frame. Callbacks append to a list or counter that the test reads between
 * steps. Nodes that leave the scene during a test are held by a RefPtr, because the scene no
 * longer keeps them alive.
 */
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "engine/Armature.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Plist.h"
#include "engine/Skeleton.h"

using namespace engine;

namespace {

// One movement callback, stamped with the director's total frame count at the moment it was
// delivered.
struct MovementEvent {
  MovementEventType type;
  std::string id;
  unsigned frame;
  bool operator==(const MovementEvent& o) const { return type == o.type && id == o.id && frame == o.frame; }
};

class ArmatureTest : public qmtest::ContentScene {
 protected:
  void SetUp() override {
    ContentScene::SetUp();
    // The manager is shared by the whole process, so it is emptied before loading. The base SetUp
    // must already have run, because the relative path below depends on the content root it sets.
    ArmatureDataManager::getInstance()->clear();
    // The game names the export file; the description beside it is read.
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/hero.ExportJson"));
  }
  void TearDown() override {
    ArmatureDataManager::getInstance()->clear();
    ContentScene::TearDown();
  }
  // Returns null when the name is unknown. Otherwise the armature joins the scene, which is what
  // makes it advance with frames().
  Armature* make(const char* name = "Hero") {
    Armature* a = Armature::create(name);
    if (a) scene->addChild(a);
    return a;
  }
  // Replaces the armature's movement callback with one that appends to events. It captures the
  // fixture, so several armatures may write to the same list.
  void record(Armature* a) {
    a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType t, const std::string& id) {
      events.push_back({t, id, engine::Director::getInstance()->getTotalFrames()});
    });
  }
  std::vector<MovementEvent> events;
};

TEST_F(ArmatureTest, CompleteIsDeliveredOnceAtTheMovementsDuration) {
  Armature* a = make();
  ASSERT_NE(a, nullptr);
  record(a);
  // The last argument 0 asks for a single pass. START is delivered inside play(), before any frame
  // has run, and the -1 is not taken literally as the blend, which reads back as 2.
  a->getAnimation()->play("Attack", -1, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, MovementEventType::START);
  EXPECT_EQ(a->getAnimation()->getCurrentBlend(), 2);
  // Attack lasts 24 frames: nothing more may arrive after 23, and COMPLETE must come on the 24th.
  frames(23);
  EXPECT_EQ(events.size(), 1u);
  frames(1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, MovementEventType::COMPLETE);
  EXPECT_EQ(events[1].id, "Attack");
  // A finished movement stays current and must not report its end again, however long it is left.
  frames(60);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(a->getAnimation()->isComplete());
  EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "Attack");
}

TEST_F(ArmatureTest, LoopTypesAndLoopCompleteEachCycle) {
  // Loop -1 follows the movement's own flag, which is on for Idle and off for Attack; 0 forces one
  // pass and 1 forces looping.
  struct Case {
    const char* movement;
    int loop;
    bool loops;
  } cases[] = {{"Idle", -1, true}, {"Idle", 0, false}, {"Attack", -1, false}, {"Attack", 1, true}};
  for (auto& c : cases) {
    events.clear();
    Armature* a = make();
    record(a);
    a->getAnimation()->play(c.movement, -1, c.loop);
    int d = a->getAnimation()->getRawDuration();
    // The raw duration counts frames at 60 per second, so d * 3 steps cover exactly three cycles.
    // A looping movement reports LOOP_COMPLETE three times and never COMPLETE; a single pass does
    // the reverse.
    frames(d * 3);
    int loopCompletes = 0, completes = 0;
    for (auto& e : events) {
      loopCompletes += e.type == MovementEventType::LOOP_COMPLETE;
      completes += e.type == MovementEventType::COMPLETE;
    }
    EXPECT_EQ(loopCompletes, c.loops ? 3 : 0) << c.movement << " " << c.loop;
    EXPECT_EQ(completes, c.loops ? 0 : 1) << c.movement << " " << c.loop;
    // A looping armature left in the scene would go on adding its events to the list the next case
    // counts.
    a->removeFromParent();
  }
}

TEST_F(ArmatureTest, LoopFlagBelongsToOnePlayer) {
  Armature* a = make();
  Armature* b = make();
  // Only a's movement data is changed. Both b, made before the change, and the armature made at
  // the end must still see Idle as looping.
  a->getAnimation()->getAnimationData()->getMovement("Idle")->loop = false;
  a->getAnimation()->play("Idle");
  b->getAnimation()->play("Idle");
  EXPECT_FALSE(a->getAnimation()->isLooping());
  EXPECT_TRUE(b->getAnimation()->isLooping());
  EXPECT_TRUE(make()->getAnimation()->getAnimationData()->getMovement("Idle")->loop);
}

TEST_F(ArmatureTest, MissingMovementPlaysNothing) {
  Armature* a = make();
  record(a);
  EXPECT_TRUE(a->getAnimation()->play("Idle"));
  // Drops the START from Idle, so the empty check below speaks only for the failed call.
  events.clear();
  EXPECT_FALSE(a->getAnimation()->play("Fly"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "Idle");
  EXPECT_EQ(a->getAnimation()->getAnimationData()->getMovement("Fly"), nullptr);
}

TEST_F(ArmatureTest, FrameEventsPauseAndRemovalFromTheCallback) {
  Armature* a = make();
  RefPtr<Armature> keep(a);  // outlives its removal
  std::vector<std::string> seen;
  a->getAnimation()->setFrameEventCallFunc(
      [&](Armature*, const std::string& e, int origin, int) { seen.push_back(e + "@" + std::to_string(origin)); });
  a->getAnimation()->play("Attack", -1, 0);
  // The event sits at frame 12. Six frames run before the pause and six after it, so the 30 paused
  // frames would trigger the event early if they counted.
  frames(6);
  a->getAnimation()->pause();
  frames(30);
  EXPECT_TRUE(seen.empty());
  a->getAnimation()->resume();
  frames(6);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "hit@12");
  // An effect removes itself when its movement completes.
  a->getAnimation()->setMovementEventCallFunc([](Armature* arm, MovementEventType t, const std::string&) {
    if (t == MovementEventType::COMPLETE) arm->removeFromParentAndCleanup(false);
  });
  // These 12 frames bring Attack from 12 to its end at 24, where the callback detaches the
  // armature while it is still being updated.
  frames(12);
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(ArmatureTest, PlayersKeepAnimatingAfterACleanupAndANewParent) {
  Armature* a = make();
  SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("skeletons/knight.json", "skeletons/knight.atlas");
  scene->addChild(s);
  // Between removal and re-adding, these references are the only thing the test relies on to keep
  // both nodes alive.
  RefPtr<Node> keepA(a), keepS(s);
  a->getAnimation()->play("Attack", -1, 0);
  s->setAnimation(0, "Die", false);
  // Cleanup normally stops a node's scheduled work, so animation has to pick up again once the
  // node gets a new parent.
  a->removeFromParent();  // with cleanup
  s->removeFromParent();
  frames(2);
  scene->addChild(a);
  scene->addChild(s);
  // Long enough for both: Attack needs 24 frames and Die needs 45.
  frames(60);
  EXPECT_TRUE(a->getAnimation()->isComplete());
  EXPECT_TRUE(s->getCurrent(0)->isComplete());
}

TEST_F(ArmatureTest, BoundingBoxAndPicture) {
  Armature* a = make();
  a->setPosition(100, 50);
  Rect box = a->getBoundingBox();
  // The box is 96 wide and centred on x, so its left edge is 100 - 96 / 2 = 52. Its bottom edge is
  // the position's y, 50.
  EXPECT_EQ(box, Rect(52, 50, 96, 128));
  a->getAnimation()->play("Die");
  EXPECT_NE(a->getCurrentPicture().find("sample.png"), std::string::npos);
  // The picture follows the current key frame: 23 frames into Die it has changed from the one
  // shown at the start.
  frames(23);
  EXPECT_NE(a->getCurrentPicture().find("nowhere.png"), std::string::npos);
}

TEST_F(ArmatureTest, UnknownNamesAndDamagedFilesAreLogged) {
  LogCapture capture;
  EXPECT_EQ(Armature::create("Nobody"), nullptr);
  EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/bad_duration.armature.xml"));
  EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/absent.ExportJson"));
  // One line for each of the three failures above, so no failure is silent or reported twice.
  EXPECT_EQ(capture.messages("armature").size(), 3u);
}

// ----------------------------------------------------------------- skeleton

class SkeletonTest : public qmtest::ContentScene {
 protected:
  // Returns null when loading fails; otherwise the skeleton is added to the scene so that frames()
  // advances it.
  SkeletonAnimation* make() {
    auto* s = SkeletonAnimation::createWithJsonFile("skeletons/knight.json", "skeletons/knight.atlas", 0.5f);
    if (s) scene->addChild(s);
    return s;
  }
};

TEST_F(SkeletonTest, TracksQueueAndListenersInOrder) {
  SkeletonAnimation* s = make();
  ASSERT_NE(s, nullptr);
  std::vector<std::string> log;
  s->setStartListener([&](TrackEntry* e) { log.push_back("start " + e->getAnimationName()); });
  s->setEndListener([&](TrackEntry* e) { log.push_back("end " + e->getAnimationName()); });
  s->setCompleteListener([&](TrackEntry* e) { log.push_back("complete " + e->getAnimationName()); });
  s->setEventListener([&](TrackEntry*, const SkeletonEvent& ev) { log.push_back("event " + ev.name); });
  // An unknown animation gives no entry and calls no listener, which is why the log below begins
  // with Run.
  EXPECT_EQ(s->setAnimation(0, "Fly", true), nullptr);
  TrackEntry* run = s->setAnimation(0, "Run", false);
  ASSERT_NE(run, nullptr);
  // Queued without a delay, Idle waits for Run to finish.
  ASSERT_NE(s->addAnimation(0, "Idle", true), nullptr);
  frames(30);  // Run is 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"start Run", "event step", "complete Run", "end Run", "start Idle"}));
  EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "Idle");
  log.clear();
  // Two seconds hold two cycles of Idle. A looping entry reports complete for each cycle but
  // neither ends nor starts again.
  frames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"complete Idle", "complete Idle"}));
}

TEST_F(SkeletonTest, PerEntryCompleteMayRemoveTheSkeleton) {
  SkeletonAnimation* s = make();
  // The listener takes the skeleton out of the scene during its own update, and the test still
  // reads it afterwards.
  RefPtr<SkeletonAnimation> keep(s);
  TrackEntry* die = s->setAnimation(0, "Die", false);
  int completes = 0;
  s->setTrackCompleteListener(die, [&](TrackEntry*) {
    ++completes;
    s->removeFromParent();
  });
  // Die lasts 45 frames, or 0.75 s: still in the scene after 44, gone on the next.
  frames(44);
  EXPECT_NE(s->getParent(), nullptr);
  frames(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(SkeletonTest, SkinsMixesAndListenersCleared) {
  SkeletonAnimation* s = make();
  EXPECT_TRUE(s->setSkin("gold"));
  EXPECT_EQ(s->getSkin(), "gold");
  // A skin that does not exist is refused and the current one stays in place.
  EXPECT_FALSE(s->setSkin("silver"));
  EXPECT_EQ(s->getSkin(), "gold");
  EXPECT_TRUE(s->setSkin(""));
  s->setMix("", "Run", 0.2f);
  s->setMix("Run", "Idle", 0.1f);
  EXPECT_FLOAT_EQ(s->getMix("Run", "Idle"), 0.1f);
  s->setAnimation(0, "Run", false);
  // The queued entry takes its mix time from the Run to Idle pair set above.
  EXPECT_FLOAT_EQ(s->addAnimation(0, "Idle", true)->getMixDuration(), 0.1f);
  int calls = 0;
  s->setCompleteListener([&](TrackEntry*) { ++calls; });
  s->clearListeners();
  // Run completes at frame 30, so a listener that survived the clearing would have been called by
  // now.
  frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(s->getContentSize(), Size(60, 80));
}

TEST_F(SkeletonTest, DelayedQueueAndMissingFiles) {
  SkeletonAnimation* s = make();
  s->setAnimation(0, "Idle", true);
  // The delay of 0.25 s is 15 frames. Run takes over on the 15th, without waiting for looping Idle
  // to reach the end of its cycle.
  s->addAnimation(0, "Run", false, 0.25f);
  frames(14);
  EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "Idle");
  frames(1);
  EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "Run");
  LogCapture capture;
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeletons/none.json", "skeletons/none.atlas"), nullptr);
  EXPECT_FALSE(capture.messages("skeleton").empty());
}

// ---------------------------------------------------------------- particles

class ParticleTest : public qmtest::ContentScene {};

TEST_F(ParticleTest, FiniteSystemStopsAndRemovesItself) {
  ValueMap dict = plistToValueMap("particles/sparkle.plist");
  ASSERT_FALSE(dict.empty());
  auto* p = ParticleSystem::createWithValueMap(dict);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::GROUPED);
  EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
  EXPECT_FLOAT_EQ(p->getStartColor().g, 0.8f);
  // The system detaches itself when finished, yet is inspected and launched again afterwards.
  RefPtr<ParticleSystem> keep(p);
  p->setAutoRemoveOnFinish(true);
  scene->addChild(p);
  frames(6);
  EXPECT_TRUE(p->isActive());
  EXPECT_GT(p->getParticleCount(), 0);
  // This makes 31 frames, just past the 0.5 s (30 frame) emission time: emitting has stopped, but
  // particles already out keep the node in the scene.
  frames(25);
  EXPECT_FALSE(p->isActive());
  EXPECT_NE(p->getParent(), nullptr) << "live particles finish first";
  frames(20);
  EXPECT_EQ(p->getParent(), nullptr);
  // Pooled effects are reset and launched again.
  p->resetSystem();
  scene->addChild(p);
  frames(6);
  EXPECT_GT(p->getParticleCount(), 0);
  frames(45);
  EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, MissingOrEmptyDescriptionGivesNull) {
  LogCapture capture;
  EXPECT_EQ(ParticleSystem::create("particles/absent.plist"), nullptr);
  // This file exists but is no particle description; it must fail with one log line, just as the
  // absent file does.
  EXPECT_EQ(ParticleSystem::create("skeletons/knight.atlas"), nullptr);
  EXPECT_EQ(capture.messages("particle").size(), 2u);
}

TEST_F(ParticleTest, InfiniteSystemStopAndReset) {
  ValueMap dict = plistToValueMap("particles/sparkle.plist");
  // A duration of -1 means the system emits until stopped, so it is still active after 600 frames,
  // or 10 s.
  dict["duration"] = Value(-1.0);
  auto* p = ParticleSystem::createWithValueMap(dict);
  scene->addChild(p);
  frames(600);
  EXPECT_TRUE(p->isActive());
  EXPECT_LE(p->getParticleCount(), 20);
  // Stopping ends emission only. Live particles run out over the next 30 frames, and the node
  // stays ready for a reset.
  p->stopSystem();
  frames(30);
  EXPECT_EQ(p->getParticleCount(), 0);
  EXPECT_NE(p->getParent(), nullptr) << "auto-remove is off";
  p->resetSystem();
  EXPECT_TRUE(p->isActive());
  frames(2);
  EXPECT_GT(p->getParticleCount(), 0);
}

// Undrawn, a system skips its particles' looks but must finish when a drawn
// one does: every particle's life comes from the same draws.
TEST_F(ParticleTest, UndrawnSystemLivesAsLongAsADrawnOne) {
  for (double endSize : {-1.0, 12.0}) {
    SCOPED_TRACE(endSize);
    auto counts = [&](bool drawing) {
      ValueMap dict = plistToValueMap("particles/sparkle.plist");
      // With a variance each particle's life depends on a random draw, so skipping or adding a
      // draw when undrawn would shift the counts.
      dict["particleLifespanVariance"] = Value(0.3);
      dict["finishParticleSize"] = Value(endSize);
      auto* p = ParticleSystem::createWithValueMap(dict);
      RefPtr<ParticleSystem> keep(p);
      p->setAutoRemoveOnFinish(true);
      scene->addChild(p);
      Director::getInstance()->setDrawing(drawing);
      std::vector<int> seen;
      // Stops when the system removes itself, with 90 frames as a limit, so the list's length
      // records the lifetime and its entries the count after each frame.
      for (int i = 0; i < 90 && p->getParent() != nullptr; ++i) {
        frames(1);
        seen.push_back(p->getParticleCount());
      }
      // The director is shared, so drawing is switched back on before the next run.
      Director::getInstance()->setDrawing(true);
      return seen;
    };
    EXPECT_EQ(counts(false), counts(true));
  }
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereEmitted) {
  ValueMap dict = plistToValueMap("particles/sparkle.plist");
  dict["positionType"] = Value(0);
  // With no speed and no gravity, only the node's own move could shift a particle, and in this
  // position type it must not.
  dict["speed"] = Value(0.0);
  dict["gravityy"] = Value(0.0);
  auto* p = ParticleSystem::createWithValueMap(dict);
  p->setPosition(100, 100);
  scene->addChild(p);
  frames(2);
  auto before = p->getParticlePositions();
  ASSERT_FALSE(before.empty());
  p->setPosition(300, 300);
  frames(1);
  EXPECT_EQ(p->getParticlePositions().front(), before.front());
}

}  // namespace
