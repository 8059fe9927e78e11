/*
 * Sizes a node to the visible area and only then lays it out; LoadLayer passes its new node
 * through Layout, whose null check covers a failed load.
 */
#include "app/SceneLayout.h"

#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Helper.h"

engine::Node* SceneLayout::LoadLayer(const std::string& csbFile) { return Layout(engine::CSLoader::createNode(csbFile)); }

engine::Node* SceneLayout::Layout(engine::Node* node) {
  if (node == nullptr) return nullptr;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  node->setContentSize(visible);
  engine::ui::Helper::doLayout(node, visible);
  return node;
}
