// The sample content pack loads through every reader without an error.
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "engine/Armature.h"
#include "engine/CSLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "engine/TMXTiledMap.h"

using namespace engine;

namespace {

class SamplesTest : public qmtest::ContentScene {
 protected:
  void SetUp() override {
    ContentScene::SetUp();
    FileUtils::getInstance()->setContentRoot(QM_CONTENT_DIR);
    // Layouts already cached under another content root must not answer for the sample pack, so
    // the cache is emptied after the root is switched.
    CSLoader::purgeCache();
  }
};

TEST_F(SamplesTest, EveryReaderLoadsItsSample) {
  // Opened before the first load, so a message from any reader below is caught.
  LogCapture capture;
  for (const char* enc : {"csv", "base64", "zlib", "gzip", "xml"}) {
    auto* map = TMXTiledMap::create(std::string("samples/maps/map_") + enc + ".tmx");
    ASSERT_NE(map, nullptr) << enc;
    EXPECT_EQ(map->getLayers().size(), 2u);
  }
  Node* window = CSLoader::createNode("samples/layouts/sample_window.csb");
  // A null result ends the test here, because the lines that follow call through the pointer.
  ASSERT_NE(window, nullptr);
  auto* tl = CSLoader::createTimeline("samples/layouts/sample_window.csb");
  ASSERT_NE(tl, nullptr);
  scene->addChild(window);
  window->runAction(tl);
  EXPECT_TRUE(tl->play("Show", false));
  // Has to succeed before the create call below, which looks the armature up by name.
  ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("samples/armature/sample.ExportJson"));
  auto* blob = Armature::create("SampleBlob");
  ASSERT_NE(blob, nullptr);
  scene->addChild(blob);
  blob->getAnimation()->play("Idle");
  auto* knight = SkeletonAnimation::createWithJsonFile("samples/skeleton/sample.json", "samples/skeleton/sample.atlas");
  ASSERT_NE(knight, nullptr);
  scene->addChild(knight);
  EXPECT_NE(knight->setAnimation(0, "Run", true), nullptr);
  // Lets the timeline, armature and skeleton run together, so errors that show up only while
  // playing are captured as well.
  frames(90);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().message;
  ArmatureDataManager::getInstance()->clear();
}

}  // namespace
