// Content nodes free everything they made once their tree is gone.
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "engine/TMXTiledMap.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// Shares the scene, frame stepping and live object count of ContentScene; both tests compare the
// count before a tree is made with the count after it is gone.
class LifetimeTest : public qmtest::ContentScene {};

TEST_F(LifetimeTest, LoadedTreesLeaveNoObjectsBehind) {
  ArmatureDataManager::getInstance()->clear();
  // Armature data is loaded before the first count and cleared only after the second, so whatever
  // it holds weighs the same on both sides.
  ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/hero.armature.xml"));
  // Textures stay cached on purpose; load them first so they are not counted.
  TextureCache::getInstance()->addImage("images/sample.png");
  TextureCache::getInstance()->addImage("tmx/terrain.png");
  TextureCache::getInstance()->addImage("tmx/props.png");
  CSLoader::purgeCache();
  // A frame runs before this count just as frames run before the last one, so both are taken at
  // the same point of the loop.
  frames(1);
  size_t before = liveObjectCount();
  {
    Node* root = CSLoader::createNode("layouts/every_node.csb");
    ASSERT_NE(root, nullptr);
    auto* tl = CSLoader::createTimeline("layouts/every_node.csb");
    scene->addChild(root);
    root->runAction(tl);
    tl->play("Show", true);
    auto* a = Armature::create("Hero");
    a->getAnimation()->play("Idle");
    root->addChild(a);
    auto* s = SkeletonAnimation::createWithJsonFile("skeletons/knight.json", "skeletons/knight.atlas");
    s->setAnimation(0, "Run", true);
    // Queued behind Run on track 0, so the skeleton has more than one track entry to give back.
    s->addAnimation(0, "Idle", true);
    root->addChild(s);
    root->addChild(TMXTiledMap::create("tmx/map_csv.tmx"));
    frames(40);
    // The timeline, armature and skeleton are still attached here, so removing the root has to
    // take them all down without any being stopped first.
    root->removeFromParent();
    frames(2);
  }
  EXPECT_EQ(liveObjectCount(), before);
  ArmatureDataManager::getInstance()->clear();
}

TEST_F(LifetimeTest, ATimelineOnItsOwnTargetDoesNotKeepItAlive) {
  frames(1);
  size_t before = liveObjectCount();
  {
    Node* root = CSLoader::createNode("layouts/loop.csb");
    auto* tl = CSLoader::createTimeline("layouts/loop.csb");
    // A track naming the root itself.
    auto* self = ActionTimeline::create();
    LayoutTimelineDesc d;
    d.clips.push_back({"A", 0, 10});
    // Moves x from 0 at frame 0 to 10 at frame 10, the same range as clip A.
    d.tracks.push_back({"Root", {{0, {{"x", "0"}}, "linear", ""}, {10, {{"x", "10"}}, "linear", ""}}});
    self->init(d);
    // The root has no parent to hold it, so this reference keeps it alive through the three
    // frames; the release below must match it.
    root->retain();
    root->runAction(tl);
    root->runAction(self);
    self->play("A", true);
    tl->play("Blink", true);
    frames(3);
    root->release();  // never in a scene: only its owner lets it go
    frames(1);
  }
  EXPECT_EQ(liveObjectCount(), before);
}

}  // namespace
