/*
 * Connects the map to the navigator and the console through functions stored in their shared
 * objects, so those modules need not know the map's classes. A request for the map goes through
 * OpenWorldMap, which starts a transition and builds the scene inside its callback.
 */
#include "worldmap/WorldMapSetup.h"

#include "app/SceneNavigator.h"
#include "app/SceneTransition.h"
#include "board/ConfiguratorLevelData.h"
#include "common/InstanceGlobalAccess.h"
#include "console/ConsoleHooks.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/UiLevelStart.h"
#include "worldmap/UiWorldMap.h"
#include "worldmap/WorldMapInstall.h"

// The layout is checked before the transition starts, so a missing file returns false with the
// current scene untouched. A true result means the transition was requested; a failure to create
// the map later is just logged.
bool WorldMapSetup::OpenWorldMap() {
  if (!engine::FileUtils::getInstance()->isFileExist(engine::layoutPathFor(SceneWorldMap::kLayoutFile))) {
    engine::logError("worldmap", std::string("the world map could not be built from ") + SceneWorldMap::kLayoutFile);
    return false;
  }
  SceneTransition::TransitByCsb(SceneTransition::kChangeSceneCsb, [](engine::Scene** scene) {
    // The old scene's pictures are not needed on the map.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    SceneWorldMap* map = SceneWorldMap::create();
    if (map == nullptr)
      engine::logError("worldmap", std::string("the world map could not be built from ") + SceneWorldMap::kLayoutFile);
    *scene = map;
  });
  return true;
}

void InstallWorldMap() {
  SceneNavigator& nav = SceneNavigator::Get();
  // The result is dropped here, so a caller of the navigator learns of a failure from the log
  // alone.
  nav.toWorldMap = [] { WorldMapSetup::OpenWorldMap(); };
  nav.toLevel = [](const std::string& levelId) { ConfiguratorLevelData::StartLevel(levelId); };
  // The console changed the roles or the current level: what shows them
  // reads them again.
  ConsoleHooks& console = ConsoleHooks::Get();
  console.refreshLevelStart = [] {
    // The window is looked up at each call instead of being captured, so a refresh without one
    // does nothing.
    if (UiLevelStart* window = UiLevelStart::GetInstance()) window->Refresh();
  };
  console.refreshWorldMap = [] {
    if (UiWorldMap* menu = InstanceGlobalAccess<UiWorldMap>::GetInstance()) menu->RefreshUi();
  };
}
