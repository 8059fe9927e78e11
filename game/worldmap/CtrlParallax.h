#pragma once
// Vertical parallax of the map's decoration layers: a layer with ratio r
// scrolls at r times the map's speed about the middle of the screen.
#include <vector>

#include "engine/Node.h"

class CtrlParallax {
 public:
  explicit CtrlParallax(engine::Node* panel = nullptr) : m_Panel(panel) {}
  void SetPanel(engine::Node* panel) { m_Panel = panel; }
  // Spreads the layer's children about the screen's middle by the ratio,
  // so that at rest they stand where the layout put them.
  void Add(engine::Node* layer, float ratio);
  void Refresh();
  size_t GetCount() const { return m_Layers.size(); }

 private:
  struct Layer {
    engine::RefPtr<engine::Node> node;
    float ratio = 1.f;
  };
  engine::RefPtr<engine::Node> m_Panel;
  std::vector<Layer> m_Layers;
};
