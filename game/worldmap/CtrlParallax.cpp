/*
 * Moves decoration layers vertically: Add scales the children's heights about the screen's middle
 * once, and Refresh then sets each layer's world height to the panel's times its ratio.
 */
#include "worldmap/CtrlParallax.h"

#include "engine/Director.h"

void CtrlParallax::Add(engine::Node* layer, float ratio) {
  if (layer == nullptr) return;
  const float half = engine::Director::getInstance()->getVisibleSize().height / 2.f;
  // With half 640 and ratio 0.5, a child at 1000 moves to 820.
  for (engine::Node* child : layer->getChildren())
    child->setPositionY(half + (child->getPositionY() - half) * ratio);
  m_Layers.push_back({layer, ratio});
}

void CtrlParallax::Refresh() {
  if (!m_Panel) return;
  const engine::Vec2 w = m_Panel->convertToWorldSpace(engine::Vec2());
  for (Layer& layer : m_Layers) {
    engine::Node* parent = layer.node->getParent();
    if (parent == nullptr) continue;
    const engine::Vec2 local = parent->convertToNodeSpace(engine::Vec2(w.x * layer.ratio, w.y * layer.ratio));
    layer.node->setPositionY(local.y);
  }
}
