#pragma once
// A role's collecting: which piece ids fly to it, where its collect effect
// shows (own space) and how long it waits after the last piece arrives.
#include <set>
#include <string>

#include "engine/Types.h"
#include "entity/Entity.h"

class ComCollecting : public Component {
 public:
  std::set<std::string> entityIds;
  engine::Vec2 collectEffectPosition;
  float collectFinishDelay = 0.f;

  bool Collects(const std::string& configId) const { return entityIds.count(configId) != 0; }
};
