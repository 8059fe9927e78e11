#pragma once
// Blows the connection's explosion up after its pieces are gone: one level
// of the explosion tree per interval, spreading outwards from the bomb.
// Each cell is hit once: its occupant takes 10 damage when explosions hurt
// it (a container that breaks lets its piece out onto the board), and the
// borders on its edges that explosions hurt take 10 damage once per
// explosion; a border that survives keeps its edge (and keeps blocking).
#include <vector>

#include "board/ExplosionScope.h"
#include "engine/Node.h"
#include "gameplay/CompletionCallback.h"

class CtrlEliminationExploding : public engine::Node {
 public:
  static constexpr float kDefaultInterval = 0.1f;
  static constexpr int kDamage = 10;

  static CtrlEliminationExploding* create();
  bool init() override;

  void SetInterval(float seconds);
  float GetInterval() const;
  // The explosion to play (its levels; the scope it was shown with).
  void SetExplosion(const ExplosionResult& explosion);
  const std::vector<engine::Vec2>& GetScope() const;
  // Explodes level by level; the completion callback runs once when the
  // last level has gone off (at once when there is nothing to explode).
  void StartEliminate();
  bool IsExploding() const;

  // Launches the explosion effect on every cell, in the board's top container.
  static void PlayAnimExplode(const std::vector<engine::Vec2>& cells);

  CompletionCallback finished;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node: the explosion step is scheduled on it
};
