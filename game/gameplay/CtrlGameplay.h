#pragma once
// The level's main loop. A round is a chain: the player's connection is
// eliminated, bombs explode and the roles attack; the first fall waits for
// both; the roles walk on when a wave is beaten; enemy and role skills,
// the board mechanisms, a second fall and the deadlock solver follow; then
// the judge decides whether the level goes on.
#include <memory>
#include <vector>

#include "board/ExplosionScopeCalculater.h"
#include "engine/Node.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundParts.h"

class CtrlEliminationExploding;
class CtrlFall;
class CtrlDeadlockSolve;
class EliminatingHint;

class CtrlGameplay : public engine::Node, public RoundLink {
 public:
  enum class State {
    Idle,             // before Start
    Opening,          // the roles walk in, the board fills
    WaitingForInput,  // the only state with touch on
    Round,            // a connection is being played out
    DeadlockFailed,   // the deadlock-fail window is up
    Ended,            // the game end has the level
  };

  static CtrlGameplay* create();
  bool init() override;
  ~CtrlGameplay() override;

  // Starts the level (once, after the stage and the board are built).
  void Start();
  // The player's finished connection, first to last.
  void Eliminate(const std::vector<Entity*>& pieces) override;
  void SkipThisTurnCountdown();
  // A lost level bought more steps: the verdict goes back to "goes on" and
  // the board waits for input again. False unless the level had ended lost.
  bool ResumeAfterExtraSteps();

  State GetState() const;
  // Rounds finished since Start (the opening one included).
  int GetRoundCount() const;
  // The parts the chain runs; change them before Start.
  RoundParts& GetParts();
  CtrlFall* GetFall() const;
  CtrlDeadlockSolve* GetDeadlockSolve() const;
  CtrlEliminationExploding* GetExploding() const;
  // The explosion reach of the last cell asked for (the connection's end).
  ExplosionScopeCalculater& GetScopeCalculater();

  // RoundLink: what the connection layer asks of the round.
  std::vector<engine::Vec2> ComputeScope(const engine::Vec2& cell) override;
  std::vector<engine::Vec2> ComputeConnectionScope(const std::vector<engine::Vec2>& cells) override;
  engine::Node* GetSkyNode() override;
  void ShowMask() override;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node
};
