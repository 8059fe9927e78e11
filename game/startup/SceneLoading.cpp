/*
 * Builds the scene in init, which fails when the loading layer cannot be made, and reports its
 * opening to UiTrace on entering.
 */
#include "startup/SceneLoading.h"

#include "common/UiTrace.h"
#include "startup/LyrGameLoading.h"

SceneLoading* SceneLoading::create() { return engine::create<SceneLoading>(); }

bool SceneLoading::init() {
  if (!engine::Scene::init()) return false;
  setName("SceneLoading");
  m_Layer = LyrGameLoading::create();
  if (m_Layer == nullptr) return false;
  addChild(m_Layer);
  return true;
}

void SceneLoading::onEnter() {
  engine::Scene::onEnter();
  UiTrace::OpenOf(*this);
}
