#pragma once
// Turns what is left of a won level into rewards. Skill bombs thrown by the
// roles explode first, ring after ring, and everything they hit is settled;
// then every other skill piece becomes a diamond; then each step left shoots
// one ordinary piece, which becomes one growth material, in batches of up
// to five with a fall after each batch. The completion callback runs once
// when the steps are used up (or nothing is left to shoot).
//
// Each stretch between two falls (one bomb, the skill pieces, one batch) is
// decided whole from the board at rest (SettlementPlan), its rewards and
// steps go into the level state at once, and SettlementPresenter shows it.
// So what a level yields never waits on a clip, a picture or a bullet.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"
#include "outcome/SettlementPlan.h"

namespace engine {
class Node;
}
class Entity;

class SettlementWin {
 public:
  enum State : int { kSettleSkillBombs = 0, kSettleSteps = 1, kSettleSkillPieces = 2 };
  using Done = std::function<void()>;

  static constexpr int kBatch = SettlementPlan::kBatch;

  // What the settlement works with; every member left empty takes the level
  // scene's own.
  struct Env {
    // A fall of the board; `done` runs once when it rests (possibly before
    // the call returns). Default: a fall controller under the running scene,
    // configured like the round's.
    std::function<void(Done done)> fall;
    // The cells the explosion of the bomb in `cell` reaches. Default: the
    // round's scope calculator.
    std::function<std::vector<engine::Vec2>(const engine::Vec2& cell)> scope;
    // Where the waits run (the game end controller); default: the running scene.
    engine::Node* actionParent = nullptr;
    // Where bullets and rising items fly; default: the level's sky node.
    engine::Node* sky = nullptr;
    // World position the step shots start from (the HUD's step counter).
    std::function<engine::Vec2()> flyOrigin;
  };

  SettlementWin();
  ~SettlementWin();
  SettlementWin(const SettlementWin&) = delete;
  SettlementWin& operator=(const SettlementWin&) = delete;

  void SetCallback(std::function<void(void* sender, void* data)> callback);
  void SetEnv(Env env);
  Env& GetEnv();
  void Start();
  void SetState(State state);
  State GetState() const;
  void OnFallFinished();
  bool IsFinished() const;

  // Counters of the running settlement (tests, the runner).
  int GetShotsFired() const;
  int GetFallsStarted() const;
  const std::vector<int>& GetBatches() const;
  // Every stretch decided so far, in order (tests, the runner).
  const std::vector<SettlementPlan>& GetPlans() const;

  // The pieces on the board the settlement may still settle, as plain data,
  // with the entity of each (same order).
  static SettlementBoard ReadBoard(std::vector<Entity*>& entities, const std::vector<Entity*>& except = {});
  // Puts a decided stretch's rewards and steps into the level state.
  static void Apply(const SettlementPlan& plan);

  // A settled piece: an ordinary one gives one growth material, a skill
  // piece one diamond (at once); then it is shown and dies through its life
  // component.
  static void Settle(Entity* entity, engine::Node* sky);
  // The scope in rings by distance (the larger of the column and row
  // distances) from the centre, each ring in scope order. The centre is
  // always ring 0, even when the scope does not name it.
  static std::vector<std::vector<engine::Vec2>> SplitRings(const engine::Vec2& centre,
                                                           const std::vector<engine::Vec2>& scope);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};
