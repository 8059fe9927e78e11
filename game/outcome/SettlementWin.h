#pragma once
// Turns what is left of a won level into rewards. Skill bombs thrown by the
// roles explode first, ring after ring, and everything they hit is settled;
// then every other skill piece becomes a diamond; then each step left shoots
// one ordinary piece, which becomes one growth material, in batches of up
// to five with a fall after each batch. The completion callback runs once
// when the steps are used up (or nothing is left to shoot).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}
class Entity;

class SettlementWin {
 public:
  enum State : int { kSettleSkillBombs = 0, kSettleSteps = 1, kSettleSkillPieces = 2 };
  using Done = std::function<void()>;

  static constexpr int kBatch = 5;
  static constexpr float kRingInterval = 0.2f;
  static constexpr float kPieceInterval = 0.4f;
  static constexpr const char* kBulletLayout = "animations/game/bullet/bullet.csb";
  static constexpr const char* kBulletExplosionLayout = "animations/game/bullet/bullet_explosion.csb";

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

  // A settled piece: an ordinary one gives one growth material, a skill
  // piece one diamond; then it dies through its life component.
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
