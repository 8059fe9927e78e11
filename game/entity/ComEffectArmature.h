#pragma once
// Armature effects launched on named events at the owner's position.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "entity/Entity.h"

class ComEffectArmature : public Component {
 public:
  using EffectList = std::vector<std::pair<std::string, std::string>>;  // (armature data, movement)
  using Placement = std::function<void(engine::Node*)>;

  // Launches the event's effects into the target node (or, without one,
  // the owner's parent at the time). False when the event is not mapped.
  bool Emit(const std::string& event);
  void SetTargetNode(engine::Node* node) { target_ = node; }
  engine::Node* GetTargetNode() const { return target_.get(); }

  std::unordered_map<std::string, EffectList> effectMap;
  Placement placement;

 private:
  engine::RefPtr<engine::Node> target_;
};
