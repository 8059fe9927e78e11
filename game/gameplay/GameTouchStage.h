#pragma once
// Touching a role on the stage asks for its information panel
// ("ShowPlayerRoleInfo").
#include "engine/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class GameTouchStage : public engine::Node {
 public:
  static constexpr const char* kShowPlayerRoleInfo = "ShowPlayerRoleInfo";

  GameTouchStage();
  ~GameTouchStage() override;
  static GameTouchStage* create();
  bool init() override;

  void SetTouchEnabled(bool enabled);
  // Whether the point (world space) lies on a stage role; sends the event when so.
  bool OnTouch(const engine::Vec2& point);

 private:
  engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};
