/*
 * Opens and closes the console layer over the running scene, by call or by F12. Show stores the
 * layer in a static reference, IsShown checks that reference against the scene graph, and Toggle
 * picks between the two.
 */
#include "console/AppConsole.h"

#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "console/ConsoleImpl.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"

namespace {

engine::RefPtr<ConsoleImpl>& Shown() {
  static engine::RefPtr<ConsoleImpl> shown;
  return shown;
}

engine::RefPtr<engine::EventListenerKeyboard>& KeyListener() {
  static engine::RefPtr<engine::EventListenerKeyboard> listener;
  return listener;
}

}  // namespace

ConsoleImpl* AppConsole::Show() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  auto* console = engine::create<ConsoleImpl>();
  if (!console) return nullptr;
  scene->addChild(console, 1000);
  Shown() = console;
  UiTrace::OpenOf(*console);
  return console;
}

bool AppConsole::IsShown() {
  auto& shown = Shown();
  // A layer that closed itself has no parent any more, so the leftover reference is released here.
  if (shown && !shown->getParent()) shown = nullptr;
  // A console still attached to a scene that is no longer running counts as not shown.
  return shown && shown->getParent() == engine::Director::getInstance()->getRunningScene();
}

void AppConsole::Toggle() {
  if (IsShown()) {
    Shown()->removeFromParent();
    Shown() = nullptr;
    return;
  }
  // The setting gates opening only; a shown console can still be closed with it off.
  if (Singleton<CfgGeneral>::GetInstance()->ShowConsole) Show();
}

void AppConsole::InstallToggleKey() {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  auto& listener = KeyListener();
  // Installing again replaces the old listener, so one key release can't toggle twice.
  if (listener) dispatcher->removeEventListener(listener.get());
  listener = engine::EventListenerKeyboard::create();
  listener->onKeyReleased = [](engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key == engine::EventKeyboard::KeyCode::KEY_F12) Toggle();
  };
  dispatcher->addEventListenerWithFixedPriority(listener.get(), 1);
}
