#pragma once
// The pieces of work the round controller chains. Each starting part gets a
// `done` callable that it calls exactly once when its work has ended, also
// when there was nothing to do. CtrlGameplay fills them with the level
// scene's controllers (or with do-nothing stand-ins where a controller does
// not exist yet); tests and tools replace single parts.
#include <functional>
#include <vector>

class Entity;

struct RoundParts {
  using Done = std::function<void()>;
  using Step = std::function<void(Done done)>;

  // Takes the connected pieces off the board: `finished` once they are gone,
  // `collected` once the roles have their colours (in either order).
  std::function<void(const std::vector<Entity*>& pieces, Done finished, Done collected)> eliminate;
  // The praise for a connection of `count` pieces.
  std::function<void(int count)> evaluate;
  Step explode;
  Step attack;
  // The roles walk to the wave GameState::WaveIndex names.
  Step walk;
  // A fall with its completion.
  Step fall;
  Step enemySkills;
  Step roleSkills;
  Step expand;
  Step erupt;
  Step breaker;
  // The deadlock solver: done(solved).
  std::function<void(std::function<void(bool solved)> done)> solveDeadlock;

  std::function<bool()> isWinAllEnemies;
  std::function<bool(int wave)> isWinWave;
  std::function<int()> waveCount;
  // The verdict: 0 won, 1 lost, 2 goes on.
  std::function<int()> judge;
  // The level is over with this result (called once per level).
  std::function<void(int result)> endGame;
  // The deadlock-fail window; `confirmed` when the player closes it.
  Step showDeadlockFail;
  std::function<void()> showFail;

  std::function<void(bool enabled)> setTouchEnabled;
  std::function<void()> startHint;
  std::function<void()> stopHint;
  std::function<void()> showMask;
  std::function<void()> hideMask;
};
