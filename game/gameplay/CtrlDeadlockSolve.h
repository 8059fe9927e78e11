#pragma once
// Runs at the end of every round: when the player has no move left, every
// ordinary coloured piece is replaced by a new random one, row by row from
// the bottom, and the board is checked again, a limited number of times.
#include <functional>
#include <memory>

namespace engine {
class Node;
}

class CtrlDeadlockSolve {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  // Replacement passes allowed before the solver gives up.
  static constexpr int kMaxReplacements = 9;
  // The swirl over each piece a reshuffle moves (armature, movement).
  static constexpr const char* kReshuffleArmature = "sisuo_sn";
  static constexpr const char* kReshuffleMovement = "Show";

  CtrlDeadlockSolve();
  ~CtrlDeadlockSolve();
  CtrlDeadlockSolve(const CtrlDeadlockSolve&) = delete;
  CtrlDeadlockSolve& operator=(const CtrlDeadlockSolve&) = delete;

  void Start();
  bool IsSolved() const;
  void SetCallback(Callback callback);
  // Where the replacement's timing runs (the running scene when unset).
  void SetActionNode(engine::Node* node);
  // Replacement passes run by the last Start.
  int GetReplacementCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
