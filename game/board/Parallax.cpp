#include "board/Parallax.h"

#include <unordered_map>

struct Parallax::Impl {
  struct Item {
    engine::RefPtr<engine::Node> node;
    engine::Vec2 start;     // the node's position when registered
    engine::Vec2 anchor;    // this node's position then
    engine::Vec2 ratio;
  };
  std::vector<Item> items;
};

Parallax* Parallax::create() { return engine::create<Parallax>(); }

bool Parallax::init() {
  impl_ = std::make_unique<Impl>();
  return engine::Node::init();
}

Parallax::~Parallax() = default;

void Parallax::Add(engine::Node* node, const engine::Vec2& ratio) {
  if (node == nullptr) return;
  Remove(node);
  impl_->items.push_back({node, node->getPosition(), getPosition(), ratio});
}

void Parallax::Remove(engine::Node* node) {
  auto& items = impl_->items;
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->node.get() == node) {
      items.erase(it);
      return;
    }
}

size_t Parallax::GetCount() const { return impl_ ? impl_->items.size() : 0; }

void Parallax::setPosition(const engine::Vec2& position) {
  engine::Node::setPosition(position);
  if (!impl_) return;
  // Relative to where each node stood when it was registered, so a node
  // that did not start at the origin keeps its place until the camera moves.
  for (auto& item : impl_->items) {
    const engine::Vec2 moved = position - item.anchor;
    item.node->setPosition(item.start.x + moved.x * item.ratio.x, item.start.y + moved.y * item.ratio.y);
  }
}
