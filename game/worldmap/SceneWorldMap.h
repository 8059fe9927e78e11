#pragma once
// The world map scene: the scrolling map with its level nodes and avatar,
// the map logic, the menu with the header, and the back key. Made anew each
// time the game comes back to the map.
#include <functional>
#include "engine/Scene.h"

class TouchWorldMap;
class UiWorldMap;
class WorldMapKeyboard;

class SceneWorldMap : public engine::Scene {
 public:
  static constexpr const char* kLayoutFile = "studio/scenes/world_map/scenes/world_map.csb";

  static SceneWorldMap* create();
  bool init() override;
  ~SceneWorldMap() override;
  void onEnter() override;

  // The running map scene, or null.
  static SceneWorldMap* GetInstance();
  // The map's lessons (z 20) come from WorldMapSlots::makeGuide.

  engine::Node* GetMapLayout() const { return m_Layout; }
  TouchWorldMap* GetTouchWorldMap() const { return m_Touch; }
  UiWorldMap* GetUiWorldMap() const { return m_Menu; }
  WorldMapKeyboard* GetKeyboard() const { return m_Keyboard; }

 private:
  engine::Node* m_Layout = nullptr;
  TouchWorldMap* m_Touch = nullptr;
  UiWorldMap* m_Menu = nullptr;
  WorldMapKeyboard* m_Keyboard = nullptr;
};
