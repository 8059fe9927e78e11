/*
 * Keeps the loading layer as a child and hands it out, so callers can query its state.
 */
#pragma once
// The first scene: the loading screen.
#include "engine/Scene.h"

class LyrGameLoading;

class SceneLoading : public engine::Scene {
 public:
  static SceneLoading* create();
  bool init() override;
  void onEnter() override;
  LyrGameLoading* GetLayer() const { return m_Layer; }

 private:
  LyrGameLoading* m_Layer = nullptr;
};
