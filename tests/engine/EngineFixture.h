#pragma once
// A fresh director per test, and proof that the test leaked no engine object.
#include <gtest/gtest.h>

#include "engine/Engine.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::NotificationCenter::getInstance()->reset();
    liveAtStart_ = engine::liveObjectCount();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(engine::liveObjectCount(), liveAtStart_) << "engine objects leaked";
  }
  engine::Director* director() { return engine::Director::getInstance(); }
  engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
  // A running scene, entered right away.
  engine::Scene* runScene() {
    auto* s = engine::create<engine::Scene>();
    director()->replaceSceneNow(s);
    return s;
  }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) director()->mainLoop(dt);
  }

 private:
  size_t liveAtStart_ = 0;
};
