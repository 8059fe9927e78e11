/*
 * Starts a level through the launchLevel slot, or swaps in an empty named scene while the slot is
 * unset. The slots live in one static object, created on first use.
 */
#include "board/LevelSceneLauncher.h"

#include "board/BoardSlots.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

BoardSlots& BoardSlots::Get() {
  static BoardSlots slots;
  return slots;
}

SlotList BoardSlots::List() { return {{"board", "launchLevel", "hud", static_cast<bool>(Get().launchLevel)}}; }

void LevelSceneLauncher::Launch(const std::string& levelId) {
  if (const auto& launch = BoardSlots::Get().launchLevel) {
    launch(levelId);
    return;
  }
  // The previous scene's pictures are not needed by the next one.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  auto* scene = engine::create<engine::Scene>();
  // Without a new scene the running one simply stays.
  if (scene == nullptr) return;
  scene->setName(DefaultSceneName());
  engine::Director::getInstance()->replaceScene(scene);
}
