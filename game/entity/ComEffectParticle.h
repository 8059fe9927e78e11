#pragma once
// Particle effects launched on named events at the owner's position.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "entity/Entity.h"

class ComEffectParticle : public Component {
 public:
  using Placement = std::function<void(engine::Node*)>;

  bool Emit(const std::string& event);
  void SetTargetNode(engine::Node* node) { target_ = node; }
  engine::Node* GetTargetNode() const { return target_.get(); }

  std::unordered_map<std::string, std::vector<std::string>> effectMap;  // event -> particle ids
  Placement placement;

 private:
  engine::RefPtr<engine::Node> target_;
};
