/*
 * Builds the map scene from its layout file and stacks the parts by z order: touch logic and
 * keyboard at 0, the layout at 1, the menu at 10 and an optional guide at 20. init makes the parts
 * in a fixed order and fails if a required one is missing. onEnter then registers the scene, frees
 * unused textures and starts the music before the children are entered.
 */
#include "worldmap/SceneWorldMap.h"

#include "app/Audio.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/ui/Helper.h"
#include "player/ElapsedTime.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiWorldMap.h"
#include "worldmap/WorldMapKeyboard.h"
#include "worldmap/WorldMapSlots.h"

// The slots live in one function-local static, made on first use, so they can be filled before any
// map scene exists.
WorldMapSlots& WorldMapSlots::Get() {
  static WorldMapSlots slots;
  return slots;
}

SlotList WorldMapSlots::List() { return {{"worldmap", "makeGuide", "guide", static_cast<bool>(Get().makeGuide)}}; }

SceneWorldMap* SceneWorldMap::create() { return engine::create<SceneWorldMap>(); }

SceneWorldMap* SceneWorldMap::GetInstance() { return InstanceGlobalAccess<SceneWorldMap>::GetInstance(); }

bool SceneWorldMap::init() {
  if (!engine::Scene::init()) return false;
  setName("SceneWorldMap");
  // Registered before the parts are made, so GetInstance already finds this scene while they
  // build.
  InstanceGlobalAccess<SceneWorldMap>::SetInstance(this);
  ElapsedTime watch;
  m_Layout = engine::CSLoader::createNode(kLayoutFile);
  if (m_Layout == nullptr) return false;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  m_Layout->setContentSize(visible);
  for (engine::Node* child : m_Layout->getChildren()) child->setContentSize(visible);
  // The layout gets its final size before TouchWorldMap is made, because that one computes scroll
  // positions from the scroll view's height while it builds.
  engine::ui::Helper::doLayout(m_Layout, visible);
  addChild(m_Layout, 1);
  engine::logInfo("worldmap", "map layout: " + watch.GetElapsedString() + " ms");

  m_Touch = TouchWorldMap::create(m_Layout, this);
  if (m_Touch == nullptr) return false;
  addChild(m_Touch, 0);
  engine::logInfo("worldmap", "map logic: " + watch.GetElapsedString() + " ms");

  m_Menu = UiWorldMap::create(this);
  if (m_Menu == nullptr) return false;
  addChild(m_Menu, 10);

  m_Keyboard = WorldMapKeyboard::create();
  if (m_Keyboard == nullptr) return false;
  addChild(m_Keyboard, 0);

  // Both an empty slot and a factory that returns null are accepted; the map then simply has no
  // guide.
  if (const auto& makeGuide = WorldMapSlots::Get().makeGuide) {
    if (engine::Node* guide = makeGuide()) addChild(guide, 20);
  }
  return true;
}

SceneWorldMap::~SceneWorldMap() { InstanceGlobalAccess<SceneWorldMap>::ClearInstance(this); }

void SceneWorldMap::onEnter() {
  InstanceGlobalAccess<SceneWorldMap>::SetInstance(this);
  // The level's pictures are not needed here.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  Singleton<Audio>::GetInstance()->PlayBackground("bgmWorldMap", false);
  engine::Scene::onEnter();
  UiTrace::OpenOf(*this);
}
