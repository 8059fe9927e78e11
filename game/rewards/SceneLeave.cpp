/*
 * Frees memory held by the old scene and hands over to the navigator for the next one. The map and
 * lottery exits clean up first and fall back to an empty scene when the navigator reports failure;
 * the level exit does no clean-up here.
 */
#include "rewards/SceneLeave.h"

#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "entity/EntityCache.h"
#include "entity/RoleCache.h"

namespace {
void EmptyScene() { engine::Director::getInstance()->replaceScene(engine::create<engine::Scene>()); }
}  // namespace

namespace {
bool g_poolsKept = false;
}  // namespace

void SceneLeave::SetPoolsKept(bool kept) { g_poolsKept = kept; }

void SceneLeave::CleanUp() {
  if (!g_poolsKept) {
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
  }
  // This comes after the pools are cleared, so textures held just by pooled entities can count as
  // unused.
  engine::TextureCache::getInstance()->removeUnusedTextures();
}

void SceneLeave::ToWorldMap() {
  CleanUp();
  if (!SceneNavigator::Get().GoToWorldMap()) EmptyScene();
}

void SceneLeave::ToLottery() {
  CleanUp();
  if (!SceneNavigator::Get().GoToLottery()) EmptyScene();
}

bool SceneLeave::ToLevel(const std::string& levelId) {
  // The level start makes its own scene (and refuses without energy).
  bool started = false;
  // With the slot set the answer is true whatever GoToLevel does; only the direct start can report
  // false.
  if (SceneNavigator::Get().toLevel) {
    SceneNavigator::Get().GoToLevel(levelId);
    started = true;
  } else {
    started = ConfiguratorLevelData::StartLevel(levelId);
  }
  return started;
}
