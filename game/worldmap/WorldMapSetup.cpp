#include "worldmap/WorldMapSetup.h"

#include <memory>

#include "app/SceneNavigator.h"
#include "app/SceneTransition.h"
#include "board/ConfiguratorLevelData.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameEndPresenter.h"
#include "worldmap/SceneWorldMap.h"

namespace {
// The level's end with no windows of its own: back to the map, once.
class MapReturnPresenter : public GameEndPresenter {
 public:
  void ShowWin() override { Return(); }
  void ShowFail() override { Return(); }

 private:
  void Return() {
    if (m_Returning) return;
    m_Returning = true;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
      SceneNavigator::Get().GoToWorldMap();
      return;
    }
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(WorldMapSetup::kReturnDelay),
                                              engine::CallFunc::create([] { SceneNavigator::Get().GoToWorldMap(); })));
  }
  bool m_Returning = false;
};
}  // namespace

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

void WorldMapSetup::Install() {
  SceneNavigator& nav = SceneNavigator::Get();
  nav.toWorldMap = [] { OpenWorldMap(); };
  nav.toLevel = [](const std::string& levelId) { ConfiguratorLevelData::StartLevel(levelId); };
  // End-of-level windows plugged in earlier or later take over.
  if (!CtrlGameEnd::HasPresenterMaker())
    CtrlGameEnd::SetPresenterMaker([] { return std::make_shared<MapReturnPresenter>(); });
}
