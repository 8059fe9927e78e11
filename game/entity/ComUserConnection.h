#pragma once
// Hooks for the moment the player's finger connects and disconnects the
// owner; empty here, pieces that react override them.
#include "entity/Entity.h"

class ComUserConnection : public Component {
 public:
  virtual void OnConnected() {}
  virtual void OnDisconnected() {}
};
