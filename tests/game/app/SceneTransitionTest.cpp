// The covered scene change: the cover stays on top through the old, the
// middle and the new scene, and goes only once "Open" has ended.
#include "app/SceneTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// Starts each test on a running scene named "Old", with no transition under way and no cached
// layouts. The transition keeps static state, so it is reset both before and after a test.
class SceneTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(QM_CONTENT_DIR);
    engine::CSLoader::purgeCache();
    director_ = engine::Director::getInstance();
    director_->reset();
    SceneTransition::Reset();
    old_ = engine::create<engine::Scene>();
    old_->setName("Old");
    // Put in place at once and followed by a frame of zero length, so a scene is running before a
    // test asks for a change.
    director_->replaceSceneNow(old_);
    director_->mainLoop(0.f);
  }
  void TearDown() override {
    SceneTransition::Reset();
    director_->reset();
    engine::FileUtils::getInstance()->reset();
  }
  // Builds a scene creator that can count its calls. It captures the bare pointers, so the name
  // and the counter must outlive the transition; the creator runs some frames after it was handed
  // over.
  static SceneCreator Make(const char* name, int* calls = nullptr) {
    return [name, calls](engine::Scene** scene) {
      if (calls != nullptr) ++*calls;
      *scene = engine::create<engine::Scene>();
      (*scene)->setName(name);
    };
  }
  // The cover's scene and z each frame until it is gone.
  std::vector<std::string> Follow(engine::Node* cover, int maxFrames = 300) {
    // Keeps the cover alive after the transition removes it, so its parent can still be read.
    engine::RefPtr<engine::Node> held(cover);
    std::vector<std::string> seen;
    // The limit of 300 frames is 5 seconds at 1/60 s, which ends the loop even if the cover never
    // goes.
    for (int i = 0; i < maxFrames && SceneTransition::IsCovered(); ++i) {
      director_->mainLoop(1.f / 60.f);
      engine::Scene* running = director_->getRunningScene();
      // The cover can leave during the frame just run; the checks below apply only while it has a
      // parent.
      if (cover->getParent() == nullptr) break;
      EXPECT_EQ(cover->getParent(), running) << "frame " << i;
      EXPECT_EQ(cover->getLocalZOrder(), SceneTransition::kCoverZ) << "frame " << i;
      // A name is added only when the scene changes, so many frames in "Old" give a single entry
      // and the result reads as the path taken.
      if (seen.empty() || seen.back() != running->getName()) seen.push_back(running->getName());
    }
    return seen;
  }
  engine::Director* director_ = nullptr;
  engine::Scene* old_ = nullptr;
};

TEST_F(SceneTransitionTest, TheCoverStaysOnTopAcrossTheThreeScenesAndGoesAfterOpen) {
  int made = 0;
  engine::Node* cover = SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, Make("New", &made));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->getParent(), old_);
  EXPECT_EQ(cover->getLocalZOrder(), SceneTransition::kCoverZ);
  engine::RefPtr<engine::Node> held(cover);
  std::vector<std::string> scenes = Follow(cover);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Old", "SceneTransitionMiddle", "New"}));
  // The creator runs once, although the cover passes through three scenes.
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(SceneTransition::IsCovered());
  EXPECT_EQ(cover->getParent(), nullptr) << "removed once Open has ended";
  EXPECT_EQ(director_->getRunningScene()->getName(), "New");
}

TEST_F(SceneTransitionTest, ASecondChangeWhileOneRunsIsIgnoredAndNeverDoublesTheCover) {
  int first = 0, second = 0;
  engine::Node* cover = SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, Make("First", &first));
  ASSERT_NE(cover, nullptr);
  engine::RefPtr<engine::Node> held(cover);
  EXPECT_EQ(SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, Make("Second", &second)), nullptr);
  // Also from the middle scene.
  for (int i = 0; i < 60 && director_->getRunningScene()->getName() != "SceneTransitionMiddle"; ++i)
    director_->mainLoop(1.f / 60.f);
  // The loop above gives up after 60 frames, so this makes sure the middle scene was reached and
  // not just waited for.
  ASSERT_EQ(director_->getRunningScene()->getName(), "SceneTransitionMiddle");
  EXPECT_EQ(SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, Make("Second", &second)), nullptr);
  int covers = 0;
  // Each comparison adds 0 or 1, which counts the children that carry the cover's name.
  for (engine::Node* child : director_->getRunningScene()->getChildren()) covers += child->getName() == "ChangeSceneCover";
  EXPECT_EQ(covers, 1);
  Follow(cover);
  EXPECT_EQ(first, 1);
  // Neither refused request may run its creator later, once the first change is over.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(director_->getRunningScene()->getName(), "First");
}

TEST_F(SceneTransitionTest, RefusesAnEmptyCreatorAndSurvivesANullSceneOrAMissingCover) {
  engine::LogCapture log;
  // Without a creator there is nothing to change to, so the request is refused before any cover
  // goes up.
  EXPECT_EQ(SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, nullptr), nullptr);
  EXPECT_FALSE(SceneTransition::IsCovered());
  EXPECT_TRUE(log.contains("no scene creator"));

  // A creator that makes nothing: the cover still opens and goes.
  engine::Node* cover =
      SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, [](engine::Scene** scene) { *scene = nullptr; });
  ASSERT_NE(cover, nullptr);
  Follow(cover);
  EXPECT_FALSE(SceneTransition::IsCovered());
  EXPECT_TRUE(log.contains("made no scene"));

  // Without the cover's layout the scene changes at once, reported.
  EXPECT_EQ(SceneTransition::TransitByCsb("studio/nothing/here.csb", Make("Direct")), nullptr);
  // Null was also returned here, but the request was not refused: it means there is no cover, and
  // the new scene is running after the next frame.
  director_->mainLoop(1.f / 60.f);
  EXPECT_EQ(director_->getRunningScene()->getName(), "Direct");
  EXPECT_TRUE(log.contains("nothing/here"));
}

}  // namespace
