#pragma once
// The level scene: the battle stage above the board, the touch layers, the
// level's user interface, the guide and the round controller.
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
  // The level's user interface (z 4), made through GameplaySlots::makeUi; a
  // node named "UiGame" without one.
  engine::Node* GetUi() const;
  // The in-level guide (z 2, above the touch layers, below the interface),
  // made through GameplaySlots::makeGuide after the round has started.
  engine::Node* GetGuide() const;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node
};
