/*
 * Loads the barrage layout, centres it on the visible area under the level scene's sky node and
 * plays its "Show" clip once. It checks the level id itself, so callers may call it for every
 * level.
 */
#include "hud/CtrlBarrage.h"

#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "gameplay/SceneGameplay.h"

bool CtrlBarrage::Start() {
  if (GameState::GetInstance()->Id != "Demo") return false;
  SceneGameplay* scene = InstanceGlobalAccess<SceneGameplay>::GetInstance();
  engine::Node* sky = scene != nullptr ? scene->GetNodeSky() : nullptr;
  if (sky == nullptr) return false;
  engine::Node* node = engine::CSLoader::createNode(kLayout);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kLayout);
  if (node == nullptr) return false;
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  // A child's position is relative to its parent, so the screen centre is converted into the sky's
  // space.
  node->setPosition(sky->convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2}));
  sky->addChild(node);
  // Without a timeline the layout still stands there unanimated, and the result is true.
  if (timeline != nullptr) {
    node->runAction(timeline);
    timeline->play("Show", false);
  }
  return true;
}
