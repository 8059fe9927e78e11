#pragma once
// A scene: the root of what the director shows, sized to the visible area.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  // Content size = the director's visible size; anchor in the middle,
  // origin at the position.
  bool init() override;
};

// A full-screen container (the game's layers derive from it).
class Layer : public Node {
 public:
  bool init() override;
};

}  // namespace engine
