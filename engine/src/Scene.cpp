/*
 * Both init() methods take the visible size and a middle anchor that positioning ignores, then
 * return the result of Node::init().
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

bool Scene::init() {
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setIgnoreAnchorPointForPosition(true);
  return Node::init();
}

bool Layer::init() {
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setIgnoreAnchorPointForPosition(true);
  return Node::init();
}

}  // namespace engine
