#pragma once
// A move played on a board value instead of the level: what a connection
// takes, hits and blows up, and how the board falls afterwards, without a
// scene, an animation or the game's random generator. The headless bot
// plays its candidates on copies to look a round ahead.
#include <map>
#include <string>
#include <vector>

#include "board/ExplosionScope.h"
#include "engine/Types.h"

class BoardModel;

// What one played connection did.
struct BoardPlayResult {
  std::vector<int> connected;        // piece indices, in connection order
  std::vector<int> exploded;         // pieces hit by the explosion, not connected
  std::vector<engine::Vec2> scope;   // the cells that exploded
  std::map<std::string, int> taken;  // config id -> pieces that left the board
  int impacts = 0;                   // neighbour and border hits
};

class BoardPlay {
 public:
  // The cells the connection's end blows up once its bombs have been
  // carried along: a joining bomb is carried on, each further piece swaps
  // with it, and the carried bomb explodes at the end (ExplosionScope).
  static std::vector<engine::Vec2> ConnectionScope(const BoardModel& board, const std::vector<engine::Vec2>& cells);
  // The same on a board's bombs alone.
  static std::vector<engine::Vec2> ConnectionScope(const ExplosionGrid& grid, const std::vector<engine::Vec2>& cells);

  // Plays a connection (cells first to last, as a finger drew them): the
  // connected pieces leave, each 4-neighbour not walled off is hit once and
  // each border on a connected cell's edges once per piece (an impact takes
  // one hit point from pieces hurt by impact), the explosion's cells take
  // its damage, and the board falls without refill (emission cells bring
  // nothing in). A dying box gives back what it holds.
  static BoardPlayResult PlayConnection(BoardModel& board, const std::vector<engine::Vec2>& cells);

  // The fall alone, without refill: pieces drop and slide until they rest.
  static void Settle(BoardModel& board);

  // The damage one explosion deals, as the board's explosion does.
  static constexpr int kExplosionDamage = 10;
};
