#pragma once
// The roles walk to their stand points for the current wave while the camera
// follows them, then the camera settles on the fight.
#include <functional>
#include <memory>

#include "engine/Node.h"

class Entity;

class CtrlPlayerRoleMove : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;

  static CtrlPlayerRoleMove* create();
  bool init() override;

  void Move();
  bool IsFirstMove() const { return firstMove_; }
  // Seconds for a role to walk `distance` at `speed` points per second; a
  // speed of 0 (or less) arrives at once.
  static float WalkTime(float distance, float speed);

  Callback OnFinished;

  // Roles walking and roles arrived in the current move (process-wide, as
  // the round reads them).
  static inline int m_Total = 0;
  static inline int m_Count = 0;

 private:
  void OnPlayerRoleMoveFinished(Entity* role);
  void Finish();
  bool firstMove_ = true;
  int moveId_ = 0;
  std::shared_ptr<int> alive_;
};
