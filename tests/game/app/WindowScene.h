#pragma once
// A running headless scene on a virtual clock, the fixture layouts on the
// search path, a recording audio device and a close sound to count.
#include <gtest/gtest.h>

#include "app/Audio.h"
#include "app/UiBaseWindow.h"
#include "engine/AudioEngine.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

class WindowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(std::string(QM_FIXTURES_DIR) + "/ui");
    engine::CSLoader::purgeCache();
    engine::AudioEngine::end();
    engine::AudioEngine::setDevice(nullptr);
    Singleton<Audio>::GetInstance()->SetConfig({{"ClosePage", {"sounds/close.ogg", false, false}},
                                                {"ClickButton", {"sounds/click.ogg", false, false}}});
    Singleton<Audio>::GetInstance()->SetEffectEnabled(true);
    director_ = engine::Director::getInstance();
    director_->reset();
    scene_ = engine::create<engine::Scene>();
    director_->replaceSceneNow(scene_);
    Frame(0.f);
  }
  void TearDown() override {
    director_->reset();
    engine::AudioEngine::end();
    engine::FileUtils::getInstance()->reset();
    engine::CSLoader::purgeCache();
  }
  void Frame(float dt) { director_->mainLoop(dt); }
  // Runs frames of 1/60 s for about `seconds`.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60.f) Frame(1.f / 60.f);
  }
  // A tap in the middle of a node.
  void Tap(engine::Node* node) {
    auto size = node->getContentSize();
    auto p = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    auto* d = director_->getEventDispatcher();
    d->injectTouchBegan(1, p);
    d->injectTouchEnded(1, p);
  }
  int CloseSounds() const {
    int n = 0;
    for (const auto& c : engine::AudioEngine::getRecordingDevice()->calls())
      n += c.op == "play" && c.file.find("close.ogg") != std::string::npos;
    return n;
  }
  engine::Director* director_ = nullptr;
  engine::Scene* scene_ = nullptr;
};
