#pragma once
// Plays levels headless as a player would: synthetic touches on the real
// level scene, a bot choosing among the connections the connection rule
// allows, and the virtual clock running as fast as the processor allows.
// A round that does not come back to waiting for input within the soft-lock
// limit is reported with a picture of the board. Used by quillmere-sim and
// the scenario tests.
#include <functional>
#include <string>
#include <vector>

class Entity;

// What the board's own rules did in a run.
struct SimRunStats {
  int roleSkillThrows = 0;
  int enemySkillThrows = 0;
  int mechanismActions = 0;  // transformed pieces, spreads, eruptions, breaks

  SimRunStats& operator+=(const SimRunStats& o) {
    roleSkillThrows += o.roleSkillThrows;
    enemySkillThrows += o.enemySkillThrows;
    mechanismActions += o.mechanismActions;
    return *this;
  }
};

struct SimRunResult {
  std::string outcome;  // "win", "loss", "softlock", "error"
  int stepsUsed = 0;
  int rounds = 0;
  double virtualSeconds = 0.0;
  std::string detail;                // why a run failed
  std::vector<std::string> board;    // the board when it soft-locked
  SimRunStats stats;
};

class RoundSimulator {
 public:
  static constexpr double kSoftLockSeconds = 120.0;
  static constexpr float kFrameSeconds = 1.f / 60.f;

  // Loads what the game loads before the world map (tables, language
  // workbook, cell shapes, profile), content from contentDir and saves in
  // writableDir. False with a message when the content cannot be read.
  static bool PrepareGame(const std::string& contentDir, const std::string& writableDir, std::string& error);

  // One level from its start (ConfiguratorLevelData::StartLevel) to its
  // end, a soft lock or maxSeconds of virtual time. bot: "greedy" or
  // "random". Seeds the game's generator with `seed` first.
  // frameSeconds: the virtual length of one frame (longer frames play the
  // same game in fewer frames). draw false skips drawing the scene.
  static SimRunResult RunLevel(const std::string& levelId, const std::string& bot, long seed,
                               float frameSeconds = kFrameSeconds, double maxSeconds = 3600.0, bool draw = true);

  // The connections a finger could draw now, each at least `limit` long
  // (at most `maxCount`, longest first per start cell, reading order).
  static std::vector<std::vector<Entity*>> LegalConnections(int limit, size_t maxCount);
  // The board as text: one letter per piece colour (R G B Y P), other
  // pieces '*', '.' free, '#' block, 'E' emission, ' ' no cell.
  static std::vector<std::string> BoardPicture();

  // Whether a level that has ended is done with its end (a win's
  // settlement); until set, a run is over as soon as its level ends.
  static void SetLevelClosedCheck(std::function<bool()> check);
};
