#pragma once
// Moves registered nodes with this node, each by its own ratio: a node with
// ratio (r, 1) travels r times the horizontal and all of the vertical
// displacement of the parallax node since the node was registered.
#include <memory>

#include "engine/Node.h"

class Parallax : public engine::Node {
 public:
  static Parallax* create();
  bool init() override;
  ~Parallax() override;

  void Add(engine::Node* node, const engine::Vec2& ratio);
  void Remove(engine::Node* node);
  size_t GetCount() const;
  using engine::Node::setPosition;
  void setPosition(const engine::Vec2& position) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
