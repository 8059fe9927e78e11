#pragma once
// Shows one decided stretch of the win settlement: bomb rings 0.2 s apart,
// skill pieces turning into diamonds 0.4 s apart, step shots fired 0.4 s
// apart whose pieces are settled as the bullets land. It changes no count:
// the plan's rewards and steps are already in the level state. Only the
// HUD's step counter follows the shots (one step shown spent per shot), as
// a player expects to see it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"
#include "outcome/SettlementPlan.h"

namespace engine {
class Node;
}
class Entity;

class SettlementPresenter {
 public:
  using Done = std::function<void()>;
  struct Stage {
    engine::Node* actions = nullptr;        // runs the waits
    std::function<engine::Node*()> sky;     // where bullets and rising items fly
    engine::Vec2 flyOrigin;                 // world position the shots start from
  };

  SettlementPresenter();
  ~SettlementPresenter();
  SettlementPresenter(const SettlementPresenter&) = delete;
  SettlementPresenter& operator=(const SettlementPresenter&) = delete;

  void SetStage(Stage stage);
  // Animates `plan`; pieces[i] is the entity of the plan's piece i. `done`
  // runs once when the stretch has been shown (for shots: the last bullet
  // has landed).
  void Show(const SettlementPlan& plan, std::vector<engine::RefPtr<Entity>> pieces, Done done);
  int GetShotsFired() const;

  // A settled piece as the player sees it: the growth material rises from
  // it, or a diamond takes its place and rises; then it dies through its
  // life component.
  static void ShowSettled(Entity* entity, SettlementPlan::Reward reward, engine::Node* sky);

  static constexpr float kRingInterval = 0.2f;
  static constexpr float kPieceInterval = 0.4f;
  static constexpr const char* kBulletLayout = "animations/game/bullet/bullet.csb";
  static constexpr const char* kBulletExplosionLayout = "animations/game/bullet/bullet_explosion.csb";

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};
