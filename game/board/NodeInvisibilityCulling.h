#pragma once
// Takes far-off nodes out of the scene graph (without cleanup, so their
// actions survive) and puts them back under their parent when they come
// near the screen again. Each watched node and its parent are retained.
#include <vector>

#include "engine/Node.h"

class NodeInvisibilityCulling {
 public:
  // rect: the node's extent around its position; the node stays while its
  // position lies within the screen widened by that extent.
  void Add(engine::Node* node, const engine::Rect& rect);
  void Update();
  void Clear();
  size_t GetCount() const { return items_.size(); }
  // The world rectangle a node with that extent is kept in.
  static engine::Rect WorldRect(const engine::Rect& rect, const engine::Size& visible);

 private:
  struct Item {
    engine::RefPtr<engine::Node> node;
    engine::RefPtr<engine::Node> parent;
    engine::Rect world;
  };
  std::vector<Item> items_;
};
