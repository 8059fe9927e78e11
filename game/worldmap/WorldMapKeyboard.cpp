/*
 * Turns the release of the back key into the ad service's exit call, the exit window or nothing.
 * The quit mode is tested first, then whether the scene is free of other windows, then whether a
 * maker has been plugged in. The last window made is remembered so that a second press does not
 * open another on top.
 */
#include "worldmap/WorldMapKeyboard.h"

#include "app/UiBaseWindow.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/CtrlAd.h"

namespace {
// A static inside the function is built on first use, so a maker can be set at any point of
// startup.
WorldMapKeyboard::ExitWindowMaker& Maker() {
  static WorldMapKeyboard::ExitWindowMaker maker;
  return maker;
}
}  // namespace

WorldMapKeyboard* WorldMapKeyboard::create() { return engine::create<WorldMapKeyboard>(); }

void WorldMapKeyboard::SetExitWindowMaker(ExitWindowMaker maker) { Maker() = std::move(maker); }

bool WorldMapKeyboard::init() {
  if (!engine::Node::init()) return false;
  auto* listener = engine::EventListenerKeyboard::create();
  if (listener == nullptr) return false;
  listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key == engine::EventKeyboard::KeyCode::KEY_BACK) OnBack();
  };
  m_Listener = listener;
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

WorldMapKeyboard::~WorldMapKeyboard() = default;

bool WorldMapKeyboard::ShouldShowUiExit(const engine::Node* scene, bool exitWindowOpen) {
  if (exitWindowOpen || scene == nullptr) return false;
  // Direct children alone are checked: z 20 does not block the exit window, z 21 does.
  for (const engine::Node* child : scene->getChildren())
    if (child->getLocalZOrder() > 20) return false;
  const engine::Node* start = scene->findChildByNameBreadthFirst("LevelStart");
  return !(start != nullptr && start->isVisible());
}

bool WorldMapKeyboard::ShouldShowUiExit() const {
  // m_Exit is not reset when the window closes, so IsOpen has to decide.
  const bool open = m_Exit != nullptr && UiBaseWindow::IsOpen(m_Exit);
  return ShouldShowUiExit(engine::Director::getInstance()->getRunningScene(), open);
}

void WorldMapKeyboard::OnBack() {
  if (Singleton<CfgGeneral>::GetInstance()->UiQuitPopupMode == "Ostra") {
    Singleton<CtrlAd>::GetInstance()->OnAppExit();
    return;
  }
  if (!ShouldShowUiExit()) return;
  if (!Maker()) {
    engine::logInfo("worldmap", "back key: the exit window is not in the game yet");
    return;
  }
  m_Exit = Maker()();
}
