/*
 * Takes nodes out of the scene while they are off screen and puts them back when they return. Add
 * records a node with its parent and the range of world positions where it shows; Update compares
 * each node's position with that range.
 */
#include "board/NodeInvisibilityCulling.h"

#include "engine/Director.h"

// Turns the node's extent around its position into the range of positions that touch the screen.
// An extent from -50 to 50 on a screen 960 wide gives x from -50 to 1010.
engine::Rect NodeInvisibilityCulling::WorldRect(const engine::Rect& rect, const engine::Size& visible) {
  const float right = rect.origin.x + rect.size.width;
  const float top = rect.origin.y + rect.size.height;
  return engine::Rect(-right, -top, right + visible.width - rect.origin.x, top + visible.height - rect.origin.y);
}

void NodeInvisibilityCulling::Add(engine::Node* node, const engine::Rect& rect) {
  if (node == nullptr) return;
  items_.push_back({node, node->getParent(), WorldRect(rect, engine::Director::getInstance()->getVisibleSize())});
}

void NodeInvisibilityCulling::Update() {
  for (Item& item : items_) {
    engine::Node* node = item.node.get();
    engine::Node* parent = item.parent.get();
    if (parent == nullptr) continue;
    // The remembered parent is used because a culled node has none of its own.
    const engine::Vec2 world = parent->convertToWorldSpace(node->getPosition());
    if (item.world.containsPoint(world)) {
      if (node->getParent() == nullptr) parent->addChild(node, node->getLocalZOrder());
    } else if (node->getParent() != nullptr) {
      // No cleanup, because cleanup would mark an entity as free for reuse.
      node->removeFromParentAndCleanup(false);
    }
  }
}

void NodeInvisibilityCulling::Clear() { items_.clear(); }
