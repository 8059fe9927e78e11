#include "board/LevelSceneLauncher.h"

#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
LevelSceneLauncher::Launcher& Current() {
  static LevelSceneLauncher::Launcher launcher;
  return launcher;
}
}  // namespace

void LevelSceneLauncher::Launch(const std::string& levelId) {
  if (Current()) {
    Current()(levelId);
    return;
  }
  auto* scene = engine::create<engine::Scene>();
  if (scene == nullptr) return;
  scene->setName(DefaultSceneName());
  engine::Director::getInstance()->replaceScene(scene);
}

void LevelSceneLauncher::SetLauncher(Launcher launcher) { Current() = std::move(launcher); }
