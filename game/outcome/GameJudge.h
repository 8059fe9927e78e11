#pragma once
// Decides after every round whether the level goes on, is won (every target
// met) or is lost (targets left and no step to play them with), and whether
// the current wave or every wave of enemies is beaten. It judges the state
// it is handed; the round's outcome fetches the level's.
#include <map>
#include <string>
#include <vector>

class Entity;
class GameState;
struct CiLevel;

class GameJudge {
 public:
  enum Result : int { kWon = 0, kLost = 1, kGoesOn = 2 };

  // The verdict on the level state's targets and steps; remembered.
  int Judge(const GameState& level);
  int GetLastResult() const { return last_; }
  void Reset() { last_ = kGoesOn; }

  // The rule itself. A target still owed (count >= 1) keeps the level open
  // while a step is left and loses it otherwise; negative counts and
  // negative steps count as 0. No target owed: won, whatever the steps.
  static int Judge(const std::map<std::string, int>& targets, int stepsLeft);

  // Every enemy of wave `waveIndex` (of every wave) at 0 hit points or
  // fewer. A wave index outside the waves counts as beaten.
  static bool IsWinWave(const std::vector<std::vector<Entity*>>& waves, int waveIndex);
  static bool IsWinAllEnemies(const std::vector<std::vector<Entity*>>& waves);
  static bool IsWaveBeaten(const std::vector<Entity*>& wave);

  // True when the level asks for something: at least one target name paired
  // with a count of 1 or more. A level without is won by its first round.
  static bool HasTargets(const CiLevel& level);

 private:
  int last_ = kGoesOn;
};
