#pragma once
// The stage camera. It looks at a virtual role (a point in stage-map
// coordinates) and scrolls the stage's layers, through the parallax node,
// so that the point sits at the horizontal centre of the screen; it never
// scrolls left of the start. It moves to the fight, or follows the walking
// roles.
#include <functional>
#include <memory>

#include "engine/Node.h"

class Parallax;
namespace engine {
class TMXTiledMap;
}

class Viewport : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  static constexpr float kDefaultSpeed = 200.f;

  static Viewport* create();
  bool init() override;
  ~Viewport() override;

  void SetTileMap(engine::TMXTiledMap* map);
  engine::TMXTiledMap* GetTileMap() const;
  // Points per second; 0 or less makes every move arrive at once.
  void SetVirtualRoleMoveSpeed(float speed);
  float GetVirtualRoleMoveSpeed() const;
  Parallax* GetParallax() const;
  engine::Node* GetVirtualRole() const;

  // Puts the look-at point at target and scrolls when target lies right of
  // the screen's centre.
  void MoveTo(const engine::Vec2& target);
  // Glides the look-at point to target; OnFinished when it arrives.
  void StartMoveTo(const engine::Vec2& target);
  bool IsMoving() const;
  // Brings the first wave right of the leftmost role into view (OnFinished
  // at once when there is none).
  void StartShowFight();
  void StartFollowRoles();
  void StopFollowRoles();
  bool IsFollowing() const;
  void UpdateFollowRoles(float elapsed);

  Callback OnFinished;

  struct Impl;

 private:
  void Finish();
  Impl* impl_ = nullptr;  // a child node
};
