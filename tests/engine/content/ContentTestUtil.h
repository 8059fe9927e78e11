#pragma once
// A running scene in the headless director with the engine fixtures as the
// content root; frames advance on a virtual clock.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace qmtest {

inline std::string fixtures() { return std::string(QM_FIXTURES_DIR) + "/engine/"; }

class ContentScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    auto* fu = engine::FileUtils::getInstance();
    fu->reset();
    fu->setContentRoot(fixtures());
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }
  // Runs n frames of dt seconds.
  static void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
  }
  engine::Scene* scene = nullptr;
};

}  // namespace qmtest
