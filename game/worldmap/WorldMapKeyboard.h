#pragma once
// The back key on the map: hands the exit to the ad service in the "Ostra"
// quit mode, otherwise opens the exit window when nothing else is open
// above the map's menu.
#include <functional>

#include "engine/EventListener.h"
#include "engine/Node.h"

class UiBaseWindow;

class WorldMapKeyboard : public engine::Node {
 public:
  using ExitWindowMaker = std::function<UiBaseWindow*()>;

  static WorldMapKeyboard* create();
  bool init() override;
  ~WorldMapKeyboard() override;

  // The exit window comes with the settings' module; until it plugs its
  // maker in, the back key on the map is logged and ignored.
  static void SetExitWindowMaker(ExitWindowMaker maker);

  // False while a window stands above the menu (a scene child with local z
  // above 20), while the scene's "LevelStart" is shown, or while the exit
  // window is already open.
  bool ShouldShowUiExit() const;
  static bool ShouldShowUiExit(const engine::Node* scene, bool exitWindowOpen);
  void OnBack();

 private:
  UiBaseWindow* m_Exit = nullptr;
  engine::RefPtr<engine::EventListener> m_Listener;
};
