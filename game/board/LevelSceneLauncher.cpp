#include "board/LevelSceneLauncher.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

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
  // The previous scene's pictures are not needed by the next one.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  auto* scene = engine::create<engine::Scene>();
  if (scene == nullptr) return;
  scene->setName(DefaultSceneName());
  engine::Director::getInstance()->replaceScene(scene);
}

void LevelSceneLauncher::SetLauncher(Launcher launcher) { Current() = std::move(launcher); }
