/*
 * Puts pieces with armature, skeleton and layout bodies into a running scene and checks which clip
 * plays, which node is in the scene and when it leaves, along with effects, sounds, draw order and
 * debug shapes. The usual path is to place a piece, attach components, call one of them or
 * ComLife, and let Frames pass time before reading the result. Particle and timeline effects come
 * from pools reached through EffectHelper, and the tables are shared instances, so tests that add
 * a particle row erase it at the end.
 */
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "data/TableParticle.h"
#include "engine/Armature.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "entity/ComActionTimeline.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"
#include "entity/EntitySound.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComDebug.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComZOrder.h"
#include "entity/NodePool2.h"
#include "entity/NodeTimeline.h"

namespace {
const std::string kDir = QM_FIXTURES_DIR "/entity/";

class Presentation : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // Fatal on purpose: a failed load ends SetUp here and the test body is not run, so no test
    // goes on with a null scene.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kDir + "pieces.armature.xml"));
    scene = RunScene();
  }
  void TearDown() override {
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDir + "pieces.armature.xml");
    EntityTest::TearDown();
  }
  // A piece with an armature body mapped the usual way.
  Entity* ArmaturePiece(bool mapDie = true) {
    Entity* e = Place(scene, "EliminationRed", 4, 4);
    auto armature = std::make_shared<ComArmature>();
    ComArmature::Mapping mapping = {
        {"Init", "appear"}, {"Idle", "idle"}, {"Hint", "hint"}, {"Ground", "land"}, {"Hp1", "hp1"}};
    // Without this entry a death has no clip to wait for, and the piece leaves the scene at once.
    if (mapDie) mapping["Die"] = "die";
    armature->SetMapping(mapping);
    armature->SetArmatureMain(engine::Armature::create("TestPiece"));
    e->AddComponent(armature);
    return e;
  }
  // Gives the movement name inside the armature, not the logical one: land for Ground, hint for
  // Hint.
  static std::string Current(Entity* e) {
    return e->GetComponent<ComArmature>()->GetArmatureMain()->getAnimation()->getCurrentMovementID();
  }
  engine::Scene* scene = nullptr;
};
}  // namespace

// The body becomes a child of the piece once both the owner and the armature are known, in either
// order. With no owner yet, AddArmatures returns false and the later AddComponent does the
// attaching.
TEST_F(Presentation, BodyIsAddedWhicheverComesFirst) {
  engine::RefPtr<Entity> e(Entity::create());
  auto armature = std::make_shared<ComArmature>();
  armature->SetArmatureMain(engine::Armature::create("TestPiece"));
  EXPECT_FALSE(armature->AddArmatures());
  e->AddComponent(armature);
  EXPECT_EQ(armature->GetArmatureMain()->getParent(), e.get());

  auto late = std::make_shared<ComArmature>();
  engine::RefPtr<Entity> f(Entity::create());
  f->AddComponent(late);
  late->SetArmatureMain(engine::Armature::create("TestPiece"));
  EXPECT_EQ(late->GetArmatureMain()->getParent(), f.get());
  EXPECT_EQ(late->GetArmatureMain()->getLocalZOrder(), 0);
}

TEST_F(Presentation, PlayMapsNamesAndRestartsTheCurrentClipOnlyWhenForced) {
  Entity* e = ArmaturePiece();
  auto armature = e->GetComponent<ComArmature>();
  // Forcing does not help a name that has no mapping.
  EXPECT_FALSE(armature->Play("Unmapped", ComArmature::kLoopDefault, true));
  EXPECT_TRUE(armature->Play("Hint", ComArmature::kLoopOnce, false));
  EXPECT_EQ(Current(e), "hint");
  Frames(5);
  // Asking again for the running clip without force returns false and leaves it where it is. The
  // forced call further down starts it over, which shows as a frame index below the one read in
  // between.
  EXPECT_FALSE(armature->Play("Hint", ComArmature::kLoopOnce, false));
  int frame = armature->GetArmatureMain()->getAnimation()->getCurrentFrameIndex();
  EXPECT_GT(frame, 0);
  EXPECT_TRUE(armature->Play("Hint", ComArmature::kLoopOnce, true));
  EXPECT_LT(armature->GetArmatureMain()->getAnimation()->getCurrentFrameIndex(), frame);
  // The static Play skips the mapping and takes the movement name itself, hence hint in lower
  // case. A null armature or an unknown movement gives false.
  EXPECT_FALSE(ComArmature::Play(nullptr, "hint", ComArmature::kLoopOnce, true));
  EXPECT_FALSE(ComArmature::Play(armature->GetArmatureMain(), "nope", ComArmature::kLoopOnce, true));
}

TEST_F(Presentation, PlayThroughEndsWhereTwoUnforcedPlaysEnd) {
  // Two twins, one playing through, one playing both clips: same clip, same
  // frame, same loop flag afterwards, whatever is mapped and whatever plays.
  struct Case {
    const char* name;
    ComArmature::Mapping mapping;
    const char* before;  // logical clip playing first, "" for none
  };
  const std::vector<Case> cases = {
      {"init then idle", {{"Init", "appear"}, {"Idle", "idle"}}, "Hint"},
      {"idle already current", {{"Init", "appear"}, {"Idle", "idle"}}, "Idle"},
      {"init current", {{"Init", "appear"}, {"Idle", "idle"}}, "Init"},
      {"no init, idle current", {{"Idle", "idle"}, {"Hint", "hint"}}, "Idle"},
      {"no init", {{"Idle", "idle"}, {"Hint", "hint"}}, "Hint"},
      {"both on one clip", {{"Init", "idle"}, {"Idle", "idle"}, {"Hint", "hint"}}, "Idle"},
      {"init clip missing", {{"Init", "nope"}, {"Idle", "idle"}, {"Hint", "hint"}}, "Idle"},
      {"idle unmapped", {{"Init", "appear"}, {"Hint", "hint"}}, "Hint"},
  };
  // The cases differ in whether the first of the two plays changes the current clip. With Init
  // mapped and idle running, appear takes over, so the following Idle is a real change. With no
  // Init mapped, idle is still current, so the unforced Idle returns false and the clip runs on.
  // PlayThrough has to match both outcomes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entity*> twins;
    for (int i = 0; i < 2; ++i) {
      Entity* e = Place(scene, "EliminationRed", 2 + i, 4);
      auto armature = std::make_shared<ComArmature>();
      ComArmature::Mapping mapping = c.mapping;
      // Gives every twin a Hint clip, as some cases leave it out of their own mapping.
      mapping["Hint"] = "hint";
      armature->SetMapping(mapping);
      armature->SetArmatureMain(engine::Armature::create("TestPiece"));
      e->AddComponent(armature);
      // Looped forever so that the first clip cannot run out before the plays under comparison.
      if (*c.before != 0) armature->Play(c.before, ComArmature::kLoopForever, true);
      twins.push_back(e);
    }
    // Moves the first clip off its start. Otherwise a clip that was kept running and one that was
    // restarted would stand at the same frame.
    Frames(3);
    auto through = twins[0]->GetComponent<ComArmature>();
    auto both = twins[1]->GetComponent<ComArmature>();
    const bool a = through->PlayThrough("Init", "Idle", ComArmature::kLoopDefault);
    // The result of this play is ignored; PlayThrough must return what the second play, the one
    // for Idle, returns.
    both->Play("Init", ComArmature::kLoopDefault, false);
    const bool b = both->Play("Idle", ComArmature::kLoopDefault, false);
    EXPECT_EQ(a, b);
    // Frames pass again before comparing, so the twins must also keep step after the call and not
    // only agree at the moment of it.
    Frames(4);
    engine::ArmatureAnimation* x = through->GetArmatureMain()->getAnimation();
    engine::ArmatureAnimation* y = both->GetArmatureMain()->getAnimation();
    EXPECT_EQ(x->getCurrentMovementID(), y->getCurrentMovementID());
    EXPECT_EQ(x->getCurrentFrameIndex(), y->getCurrentFrameIndex());
    EXPECT_EQ(x->isComplete(), y->isComplete());
    EXPECT_EQ(x->isLooping(), y->isLooping());
    // The twins leave before the next case places its own pair on the same two cells.
    twins[0]->removeFromParent();
    twins[1]->removeFromParent();
  }
}

TEST_F(Presentation, QueuedClipPlaysAfterTheCurrentOneAndOnlyTheFirstQueued) {
  Entity* e = ArmaturePiece();
  auto armature = e->GetComponent<ComArmature>();
  ASSERT_TRUE(armature->Play("Hint", ComArmature::kLoopOnce, true));  // 20 frames
  armature->AddAnimation("Ground", ComArmature::kLoopOnce);           // 12 frames
  armature->AddAnimation("Init", ComArmature::kLoopOnce);
  Frames(10);
  EXPECT_EQ(Current(e), "hint");
  Frames(12);
  EXPECT_EQ(Current(e), "land");
  // Starting Ground empties the queue, so Init is gone as well. The next 30 frames outlast the 12
  // of land, and still no other clip follows.
  EXPECT_EQ(armature->GetQueueSize(), 0u);
  Frames(30);
  EXPECT_EQ(Current(e), "land");
  // A new play drops what was queued.
  armature->AddAnimation("Init", ComArmature::kLoopOnce);
  armature->Play("Hint", ComArmature::kLoopOnce, true);
  EXPECT_EQ(armature->GetQueueSize(), 0u);
}

TEST_F(Presentation, DyingPieceLeavesWhenItsDieClipEndsWhateverIsAskedMeanwhile) {
  Entity* e = ArmaturePiece();
  engine::RefPtr<Entity> keep(e);  // as its pool would
  auto armature = e->GetComponent<ComArmature>();
  e->GetComponent<ComLife>()->OnDying();
  // The two sides of a death are separate: the board cell is free at once, while the node stays in
  // the scene until the clip has run.
  EXPECT_EQ(e->getParent(), scene);
  EXPECT_EQ(MapData::GetInstance()->cells[4][4].occupant, nullptr);
  EXPECT_EQ(Current(e), "die");
  Frames(10);
  // Once dying, even a forced play is refused, and a finished fall does not bring in the Ground
  // clip.
  EXPECT_FALSE(armature->Play("Idle", ComArmature::kLoopForever, true));
  e->GetComponent<ComFall>()->OnFallFinished();
  EXPECT_EQ(Current(e), "die");
  // After 10 + 30 = 40 frames the piece is still there, and after 50 it is gone. The die clip is
  // authored looping, so it has to be played once here, or its end would never come.
  Frames(30);
  EXPECT_EQ(e->getParent(), scene);
  Frames(10);
  EXPECT_EQ(e->getParent(), nullptr);
  // The shared description keeps its authored loop flag.
  auto data = engine::ArmatureDataManager::getInstance()->getArmatureData("TestPiece");
  EXPECT_TRUE(data->getMovement("die")->loop);

  // Reused: the cache's restore lets it play again.
  EntityCache::GetInstance()->Restore(e);
  EXPECT_TRUE(armature->Play("Hint", ComArmature::kLoopOnce, true));
}

TEST_F(Presentation, UnmappedDieRemovesAtOnce) {
  Entity* e = ArmaturePiece(false);
  // With nothing to play, the removal happens inside OnDying, before any frame passes.
  e->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(Presentation, SkeletonDeathAndRestoreOfItsListeners) {
  Entity* e = Place(scene, "Enemy", 2, 2);
  engine::RefPtr<Entity> keep(e);
  auto skeleton = std::make_shared<ComSkeletonAnimation>();
  skeleton->SetSkeletonAnimation(engine::SkeletonAnimation::createWithFile(kDir + "role.skeleton.xml", kDir + "role.atlas"));
  ASSERT_NE(skeleton->GetSkeletonAnimation(), nullptr);
  skeleton->SetMapping({{"Idle", "idle"}, {"Die", "die"}});
  skeleton->SetSkinsMapping({{"Level2", "role_lv2"}});
  e->AddComponent(skeleton);
  EXPECT_EQ(skeleton->GetSkeletonAnimation()->getParent(), e);
  // Not looping, which matters for the death below: this clip is left to finish and the die clip
  // follows it.
  EXPECT_TRUE(skeleton->Play("Idle", false));
  EXPECT_FALSE(skeleton->Play("Run", true));
  EXPECT_TRUE(skeleton->SetSkin("Level2"));
  // A skin name without a mapping is refused, and the skin set before stays on.
  EXPECT_FALSE(skeleton->SetSkin("Level9"));
  EXPECT_EQ(skeleton->GetSkeletonAnimation()->getSkin(), "role_lv2");

  e->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(e->getParent(), scene);
  Frames(120);  // idle (1 s) then die (0.5 s)
  EXPECT_EQ(e->getParent(), nullptr);

  scene->addChild(e);
  e->GetComponent<ComLife>()->Restore();
  // The skeleton stays with the piece between uses, so the listener of the last death must be
  // cleared before the piece plays again. Otherwise the end of a later clip could remove a living
  // piece.
  skeleton->ClearListeners();
  EXPECT_TRUE(skeleton->Play("Idle", true));
  Frames(120);
  EXPECT_EQ(e->getParent(), scene) << "a death listener from the last use removed it again";
}

// The counterpart of the death after a single idle: a looping clip has no end to wait for, so the
// die clip must cut in at once and the four queued idles must not come before it.
TEST_F(Presentation, ADeathAfterALoopingClipDoesNotWaitForWhatWasQueuedBehindIt) {
  Entity* e = Place(scene, "Enemy", 2, 2);
  engine::RefPtr<Entity> keep(e);
  auto skeleton = std::make_shared<ComSkeletonAnimation>();
  skeleton->SetSkeletonAnimation(engine::SkeletonAnimation::createWithFile(kDir + "role.skeleton.xml", kDir + "role.atlas"));
  skeleton->SetMapping({{"Idle", "idle"}, {"Die", "die"}});
  e->AddComponent(skeleton);
  ASSERT_TRUE(skeleton->Play("Idle", true));
  // What hits without a hit clip leave behind: an idle queued per hit.
  for (int i = 0; i < 4; ++i) skeleton->AddAnimation("Idle", true);
  e->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(e->getParent(), scene);
  Frames(40);  // the death clip lasts 0.5 s
  EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(Presentation, ArmatureEffectsLeaveWhenTheirClipCompletesEvenIfAuthoredLooping) {
  Entity* e = ArmaturePiece();
  auto effects = std::make_shared<ComEffectArmature>();
  // Only the first entry can be shown. The second names a movement that TestSpark lacks, the third
  // an armature that is not loaded. Both are passed over, and Emit still returns true.
  effects->effectMap["Die"] = {{"TestSpark", "burst"}, {"TestSpark", "nothing"}, {"NoSuchArmature", "burst"}};
  std::vector<engine::Node*> placed;
  effects->placement = [&](engine::Node* n) { placed.push_back(n); };
  e->AddComponent(effects);
  EXPECT_FALSE(effects->Emit("Unknown"));
  e->setPosition(30, 40);
  EXPECT_TRUE(effects->Emit("Die"));
  ASSERT_EQ(placed.size(), 1u);
  // The effect removes itself from the scene, so a reference is held to read its parent after
  // that.
  engine::RefPtr<engine::Node> spark(placed[0]);
  // Without a target node the effect goes beside the piece, under the same parent and at the same
  // position, not into the piece itself.
  EXPECT_EQ(spark->getParent(), scene);
  EXPECT_EQ(spark->getPosition(), engine::Vec2(30, 40));
  Frames(10);
  EXPECT_EQ(spark->getParent(), scene);
  // Still there after 10 frames, gone after 10 + 12 = 22. The clip ends although its data says
  // loop, and that shared flag must stay untouched.
  Frames(12);
  EXPECT_EQ(spark->getParent(), nullptr);
  auto data = engine::ArmatureDataManager::getInstance()->getArmatureData("TestSpark");
  EXPECT_TRUE(data->getMovement("burst")->loop);

  // A target node, when set, receives the effects.
  engine::Node* top = engine::create<engine::Node>();
  scene->addChild(top);
  effects->SetTargetNode(top);
  placed.clear();
  effects->Emit("Die");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->getParent(), top);
  effects->SetTargetNode(nullptr);
}

TEST_F(Presentation, ParticleSystemsArePooledAndThePoolStaysBounded) {
  CiParticle row;
  row.Id = "TestBurst";
  // Emission for 0.1 s and particles that live 0.1 s, so a burst is over well within the 60 frames
  // waited below.
  row.ValueMap = {{"duration", "0.1"}, {"maxParticles", "4"}, {"particleLifespan", "0.1"}, {"emissionRate", "40"}};
  (*TableParticle::GetInstance())["TestBurst"] = row;
  Entity* e = ArmaturePiece();
  auto particles = std::make_shared<ComEffectParticle>();
  particles->effectMap["Hp1"] = {"TestBurst"};
  std::vector<engine::Node*> placed;
  particles->placement = [&](engine::Node* n) { placed.push_back(n); };
  e->AddComponent(particles);

  particles->Emit("Hp1");
  particles->Emit("Hp1");
  ASSERT_EQ(placed.size(), 2u);
  // The first system is still running when the second is asked for, so the pool has to make
  // another and grows to 2.
  EXPECT_NE(placed[0], placed[1]);
  EXPECT_EQ(EffectHelper::GetParticlePoolSize("TestBurst"), 2u);
  Frames(60);
  EXPECT_EQ(placed[0]->getParent(), nullptr);
  // Both systems have finished and left the scene but stay in the pool, so the next two calls get
  // them back in the same order and nothing new is made.
  particles->Emit("Hp1");
  particles->Emit("Hp1");
  EXPECT_EQ(placed[2], placed[0]);
  EXPECT_EQ(placed[3], placed[1]);

  // No frame passes between these 40 calls, so no system can finish and be reused. The pool still
  // stops growing at kMaxParticlesPerId.
  for (int i = 0; i < 40; ++i) particles->Emit("Hp1");
  EXPECT_EQ(EffectHelper::GetParticlePoolSize("TestBurst"), EffectHelper::kMaxParticlesPerId);
  Frames(60);
  // The table outlives the test, so its added row is taken out again, here after the last bursts
  // have had time to end.
  TableParticle::GetInstance()->erase("TestBurst");
}

// A particle whose description file is not made yet stays in the table
// with an empty description: emitting it is found, and launches nothing
// that could stay in the scene for ever.
TEST_F(Presentation, AParticleWithAnEmptyDescriptionLaunchesNothing) {
  CiParticle row;
  row.Id = "NotMadeYet";
  // Only the path is filled in; ValueMap stays empty, and that is the state under test.
  row.ValueMapData = "particles/not_made_yet.plist";
  (*TableParticle::GetInstance())["NotMadeYet"] = row;
  Entity* e = ArmaturePiece();
  auto particles = std::make_shared<ComEffectParticle>();
  particles->effectMap["Die"] = {"NotMadeYet"};
  int placed = 0;
  particles->placement = [&](engine::Node*) { ++placed; };
  // With the scene as target, anything launched would show up in its child count, compared below.
  particles->SetTargetNode(scene);
  e->AddComponent(particles);
  const size_t children = scene->getChildrenCount();
  // True says that the event has an entry, not that something was launched.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(particles->Emit("Die"));
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(scene->getChildrenCount(), children);
  EXPECT_EQ(EffectHelper::GetParticlePoolSize("NotMadeYet"), 0u);
  particles->SetTargetNode(nullptr);
  TableParticle::GetInstance()->erase("NotMadeYet");
}

TEST_F(Presentation, TimelineEffectsArePooledAndBounded) {
  const std::string path = kDir + "flash.csb";
  std::vector<NodeTimeline*> got;
  for (int i = 0; i < 3; ++i) {
    // Three launches without a frame in between, so none is free again and each needs a node of
    // its own.
    EffectHelper::LaunchTimeline(path, "Flash", {5, 6}, scene, [&](NodeTimeline* n) { got.push_back(n); });
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[0], got[1]);
  EXPECT_EQ(got[0]->getParent(), scene);
  EXPECT_EQ(got[0]->getPosition(), engine::Vec2(5, 6));
  Frames(20);
  EXPECT_EQ(got[0]->getParent(), nullptr);
  // The first node has finished and left the scene, so it is handed out again instead of a fourth
  // being made.
  EffectHelper::LaunchTimeline(path, "Flash", {0, 0}, scene, [&](NodeTimeline* n) { got.push_back(n); });
  EXPECT_EQ(got[3], got[0]);
  // A reused node must still have its layout attached, or it would run its clip with nothing to
  // show.
  EXPECT_NE(got[3]->GetLayoutNode()->getParent(), nullptr);
  // The callback may be null. Launching 30 more at once must not push the pool above kMaxPerPath.
  for (int i = 0; i < 30; ++i) EffectHelper::LaunchTimeline(path, "Flash", {0, 0}, scene, nullptr);
  EXPECT_LE(EffectHelper::GetTimelinePoolSize(path), NodePool2::kMaxPerPath);
  // Without a parent nothing is launched and the callback is not called, so got stays at 3 + 1 =
  // 4.
  EffectHelper::LaunchTimeline(path, "Flash", {0, 0}, nullptr, [&](NodeTimeline* n) { got.push_back(n); });
  EXPECT_EQ(got.size(), 4u);
  Frames(20);
}

TEST_F(Presentation, ZOrderFollowsMinusTheHeightCutTowardZero) {
  struct Case {
    float y;
    int z;
  };
  // Cutting toward zero differs from rounding down once the sign is turned: 12.7 gives -12, not
  // -13, and -3.5 gives 3. Heights 12.2 and 12.7 therefore share one order.
  const Case cases[] = {{0.f, 0}, {12.7f, -12}, {12.2f, -12}, {-3.5f, 3}, {-0.4f, 0}, {640.99f, -640}};
  for (const Case& c : cases) EXPECT_EQ(ComZOrder::ZOrderFor(c.y), c.z) << c.y;

  Entity* e = ArmaturePiece();
  auto z = std::make_shared<ComZOrder>();
  e->AddComponent(z);
  z->StartUpdateZOrder();
  z->StartUpdateZOrder();  // once is enough; twice schedules nothing more
  e->setPosition(0, 99.9f);
  Frames(1);
  EXPECT_EQ(e->getLocalZOrder(), -99);
  z->StopUpdateZOrder();
  // Height 10 would give -10; the order staying at -99 shows that the updates have really stopped.
  e->setPosition(0, 10.f);
  Frames(1);
  EXPECT_EQ(e->getLocalZOrder(), -99);
}

TEST_F(Presentation, BoundingShapes) {
  engine::RefPtr<Entity> bare(Entity::create());
  auto rect = std::make_shared<ComBoundingRect>();
  // This entity has no body to measure, so the shown rectangle keeps only the origin of result and
  // gets a zero size.
  rect->result = engine::Rect(3, 4, 5, 6);
  bare->AddComponent(rect);
  engine::Rect show = rect->GetShowRect();
  EXPECT_EQ(show, engine::Rect(3, 4, 0, 0));

  Entity* e = ArmaturePiece();
  e->setPosition(100, 200);
  auto box = std::make_shared<ComBoundingRect>();
  box->size = engine::Size(60, 40);
  box->centerPosition = engine::Vec2(0, 10);
  e->AddComponent(box);
  // The centre is the piece position plus centerPosition: (100, 200) + (0, 10) = (100, 210).
  // Taking off half the size, 30 and 20, gives the corner (70, 190).
  EXPECT_EQ(box->GetFixedRectInWorldSpace(), engine::Rect(70, 190, 60, 40));
  engine::Rect drawn = box->GetShowRect();
  // The shown rectangle does not follow the 60 by 40 set above; the two rectangles are independent
  // of each other.
  EXPECT_EQ(drawn.size, engine::Size(80, 80));
}

TEST_F(Presentation, HitPointsPlayTheirClipAndHurtSounds) {
  Entity* e = ArmaturePiece();
  auto audio = std::make_shared<ComAudioEvent>();
  audio->mapping = {{"Hp1", "SoundCrack"}, {"Hurt", "SoundHurt"}, {"Die", ""}};
  e->AddComponent(audio);
  std::vector<std::string> sounds;
  EntitySound::SetPlayer([&](const std::string& id) { sounds.push_back(id); });
  auto life = e->GetComponent<ComLife>();
  life->SetHpMax(2);
  life->SetHp(2);
  // Going from 2 to 1 sounds the state reached, Hp1, and then the hurt itself. The vector
  // comparison checks that order too.
  life->TakeDamage(1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"SoundCrack", "SoundHurt"}));
  life->SetHp(1);
  EXPECT_EQ(Current(e), "hp1");
  EXPECT_FALSE(audio->Play("Die"));  // mapped to nothing
  EXPECT_FALSE(audio->Play("Unknown"));
  // The player set above holds a reference to the local vector sounds, so it must be taken out
  // before the test returns.
  EntitySound::SetPlayer(nullptr);
}

TEST_F(Presentation, LayoutBodyPlaysMappedClips) {
  Entity* e = Place(scene, "Rock", 1, 1);
  auto body = std::make_shared<ComActionTimeline>();
  body->mapping = {{"Idle", "Flash"}};
  // The name is mapped, but no layout is loaded yet, so there is nothing to play.
  EXPECT_FALSE(body->Play("Idle", false));
  // A failed load only returns false; the same component can load another file afterwards.
  EXPECT_FALSE(body->Load(kDir + "missing.csb"));
  ASSERT_TRUE(body->Load(kDir + "flash.csb"));
  EXPECT_FALSE(body->AddActionTimeline());  // no owner yet
  e->AddComponent(body);
  EXPECT_EQ(body->GetNode()->getParent(), e);
  EXPECT_TRUE(body->Play("Idle", false));
  EXPECT_FALSE(body->Play("Die", false));
  Frames(5);
  // IsPlaying takes the clip name from the layout, Flash, and not the logical name Idle.
  EXPECT_TRUE(ComActionTimeline::IsPlaying(body->GetTimeline(), "Flash"));
  EXPECT_FALSE(ComActionTimeline::IsPlaying(body->GetTimeline(), "Other"));
  EXPECT_FALSE(ComActionTimeline::IsPlaying(nullptr, "Flash"));
}

// Gold boxes, rocks, lockers, cushions and diamonds have layout bodies.
class LayoutBody : public Presentation {
 protected:
  Entity* BoxPiece() {
    Entity* e = Place(scene, "GoldBox", 1, 1);
    auto body = std::make_shared<ComActionTimeline>();
    body->mapping = {{"Idle", "idle"}, {"Hp1", "hp1"}, {"Die", "die"}};
    // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(body->Load(kDir + "box.csb"));
    e->AddComponent(body);
    EXPECT_TRUE(body->Play("Idle", true));
    return e;
  }
  static bool Playing(Entity* e, const char* clip) {
    return ComActionTimeline::IsPlaying(e->GetComponent<ComActionTimeline>()->GetTimeline(), clip);
  }
  // The child that the die clip fades out; its opacity tells whether a reused piece is visible
  // again.
  static engine::Node* Body(Entity* e) { return e->GetComponent<ComActionTimeline>()->GetNode()->getChildByName("Body"); }
};

TEST_F(LayoutBody, ShowsItsHitPointStateThenIdlesAgain) {
  Entity* e = BoxPiece();
  e->GetComponent<ComLife>()->SetHp(1);
  EXPECT_TRUE(Playing(e, "hp1"));
  // Ten frames cover the hp1 clip. Idle then comes back by itself, with no call from the test.
  Frames(10);
  EXPECT_TRUE(Playing(e, "idle"));
  e->GetComponent<ComLife>()->SetHp(7);  // no such state: the body stays as it is
  EXPECT_TRUE(Playing(e, "idle"));
}

TEST_F(LayoutBody, DiesThroughItsDieClipAndComesBackWholeFromThePool) {
  Entity* e = BoxPiece();
  engine::RefPtr<Entity> keep(e);
  auto body = e->GetComponent<ComActionTimeline>();
  e->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(e->getParent(), scene) << "the death clip plays first";
  EXPECT_TRUE(Playing(e, "die"));
  EXPECT_FALSE(body->Play("Idle", true)) << "nothing interrupts the death";
  Frames(30);
  EXPECT_EQ(e->getParent(), nullptr);
  // The die clip leaves the body fully transparent, so reuse has to undo that as well as lift the
  // refusal to play.
  EXPECT_EQ(Body(e)->getOpacity(), 0);

  // Used again: idling, whole, and the old death does not remove it.
  scene->addChild(e);
  e->GetComponent<ComLife>()->Restore();
  // After Restore and this call the body idles at full opacity with no frame in between. The 120
  // frames that follow are four times what the death needed, so a leftover removal would show.
  body->ClearDying();
  EXPECT_TRUE(Playing(e, "idle"));
  EXPECT_EQ(Body(e)->getOpacity(), 255);
  Frames(120);
  EXPECT_EQ(e->getParent(), scene);
}

TEST_F(LayoutBody, WithoutADieClipThePieceLeavesAtOnce) {
  Entity* e = BoxPiece();
  // Erased after the body was loaded and is already idling: the mapping counts as it stands when
  // the piece dies.
  e->GetComponent<ComActionTimeline>()->mapping.erase("Die");
  e->GetComponent<ComLife>()->OnDying();
  EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(Presentation, DebugOverlayDrawsOnlyTheShapesThatExist) {
  engine::RefPtr<Entity> bare(Entity::create());
  auto debug = std::make_shared<ComDebug>();
  bare->AddComponent(debug);
  debug->Show();
  EXPECT_EQ(debug->GetDrawNode()->getParent(), bare.get());
  EXPECT_EQ(debug->GetDrawNode()->getShapeCount(), 1u);  // the origin dot

  Entity* e = ArmaturePiece();  // has a bounding circle
  auto box = std::make_shared<ComBoundingRect>();
  box->size = engine::Size(60, 40);
  e->AddComponent(box);
  auto overlay = std::make_shared<ComDebug>();
  e->AddComponent(overlay);
  overlay->Show();
  overlay->Show();  // redrawn, not added twice
  // shown rectangle, fixed rectangle, circle, origin
  EXPECT_EQ(overlay->GetDrawNode()->getShapeCount(), 4u);
}
