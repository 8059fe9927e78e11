#pragma once
// The level scene: the battle stage above the board, the touch layers, the
// level's user interface, the guide and the round controller.
#include <functional>

#include "engine/Scene.h"

class CtrlGameplay;
class LyrElimination;

class SceneGameplay : public engine::Scene {
 public:
  SceneGameplay();
  ~SceneGameplay() override;
  static SceneGameplay* create();
  bool init() override;
  void onEnter() override;

  engine::Node* GetNodeSky() const;
  CtrlGameplay* GetCtrlGameplay() const;
  LyrElimination* GetLyrElimination() const;
  // The level's user interface (z 4), made by the module that owns it; a
  // node named "UiGame" without one.
  engine::Node* GetUi() const;
  static void SetUiMaker(std::function<engine::Node*()> maker);
  // The in-level guide (z 2, above the touch layers, below the interface),
  // made by the module that owns it after the round has started; it may
  // return null (no guide for this level).
  static void SetGuideMaker(std::function<engine::Node*()> maker);
  engine::Node* GetGuide() const;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node
};
