#pragma once
// The node currently attached to a board piece (none so far in the game).
#include "entity/Entity.h"

class ComAttachable : public Component {
 public:
  engine::Node* GetAttached() const { return attached_; }
  void SetAttached(engine::Node* node) { attached_ = node; }

 private:
  engine::Node* attached_ = nullptr;  // not owned
};
