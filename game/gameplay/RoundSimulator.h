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

#include "engine/Types.h"
#include "common/PlayStats.h"

class Entity;

struct SimRunResult {
  std::string outcome;  // "win", "loss", "softlock", "error"
  int stepsUsed = 0;
  int rounds = 0;
  double virtualSeconds = 0.0;
  std::string detail;                // why a run failed
  std::vector<std::string> board;    // the board when it soft-locked
  PlayStats stats;                   // what the board's rules did in the run
  // One line per round when tracing (SetRoundTrace): the board's hash, the
  // heroes' and enemies' hit points, the steps left and the verdict, taken
  // each time the round opens input and once when the level ends.
  std::vector<std::string> trace;
};

class RoundSimulator {
 public:
  static constexpr double kSoftLockSeconds = 120.0;
  static constexpr float kFrameSeconds = 1.f / 60.f;

  // Loads what the game loads before the world map (tables, language
  // workbook, cell shapes, profile), content from contentDir and saves in
  // writableDir. False with a message when the content cannot be read.
  // durable false: writableDir is a throw-away profile, whose saves and
  // settings live in memory (engine::FileUtils::setWritableDurable).
  static bool PrepareGame(const std::string& contentDir, const std::string& writableDir, std::string& error,
                          bool durable = true);

  // One level from its start (ConfiguratorLevelData::StartLevel) to its
  // end, a soft lock or maxSeconds of virtual time. bot: "greedy",
  // "random" or "lookahead" (the best few greedy candidates played out on a
  // copy of the board, each valued with the best greedy move after it; it
  // draws no random numbers). Seeds the game's generator with `seed` first.
  // frameSeconds: the virtual length of one frame (longer frames play the
  // same game in fewer frames). draw false skips drawing the scene.
  static SimRunResult RunLevel(const std::string& levelId, const std::string& bot, long seed,
                               float frameSeconds = kFrameSeconds, double maxSeconds = 3600.0, bool draw = true);

  // The same, with the level started by `start` (true when it started) on
  // the running director, as a player entering it through the map would.
  // leave false keeps whatever scene the level's end goes to.
  static SimRunResult RunStartedBy(const std::function<bool()>& start, const std::string& bot, long seed,
                                   float frameSeconds = kFrameSeconds, double maxSeconds = 3600.0, bool draw = true,
                                   bool leave = true);

  // The connections a finger could draw now, each at least `limit` long
  // (at most `maxCount`, longest first per start cell, reading order).
  static std::vector<std::vector<Entity*>> LegalConnections(int limit, size_t maxCount);
  // The greedy bot's value of a connection, from what the shared rules
  // predict for it: the damage to the current enemy (the attack
  // prediction), each target's progress (the connected pieces and the
  // cushions under them, the neighbours the impact rule hits, the cells its
  // carried bomb blows up), the roles' skill charge, weighed by the steps
  // left (a target finished early is worth more).
  static double Score(const std::vector<Entity*>& pieces);
  // The cells the connection's end would blow up once its bombs have been
  // carried along.
  static std::vector<engine::Vec2> ConnectionScope(const std::vector<Entity*>& pieces);
  // The board as text: one letter per piece colour (R G B Y P), other
  // pieces '*', '.' free, '#' block, 'E' emission, ' ' no cell.
  static std::vector<std::string> BoardPicture();

  // The trace line of the running level now, as round `round`.
  static std::string TraceLine(int round);
  // Runs record their trace from now on (off: nothing is recorded).
  static void SetRoundTrace(bool on);

  // The runner's own checks (whether an ended level is done with its end,
  // the input-open call, the input driver) are GameplaySlots::levelClosed,
  // inputOpened and inputDriver. The input driver is asked each frame the
  // board waits, before the bot moves; held longer than the soft-lock
  // limit, the run soft-locks.
  // One move by the bot in the running level, when it waits for input and
  // has a legal connection. True when the move was taken.
  static bool TryBotMove(const std::string& bot = "greedy");
  // The way out after the last run: the running level is closed, sounds
  // stop and everything the frames left behind is released.
  static void Shutdown();
};
