#pragma once
// Looks for a connection the player could make on a board, with the same
// rule the finger follows (ConnectionRule) and the level's minimum length.
// Shared by the hint, the deadlock solver and the headless bot. Connections
// come back as piece indices of the board value, first to last.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Types.h"

class BoardModel;

class EliminatingSearch {
 public:
  // Piece -> the piece it was reached from (-1 for the start): the
  // depth-first tree of everything a connection from `cell` could reach.
  using ParentMap = std::unordered_map<int, int>;
  static void SearchConnected(const BoardModel& board, const engine::Vec2& cell, ParentMap& parents);

  // A legal connection of at least `limit` pieces that starts in `cell`
  // (empty when there is none). The search gives up on a start after a
  // fixed amount of work, so a pathological board cannot stall a frame.
  static std::vector<int> ConnectionFrom(const BoardModel& board, const engine::Vec2& cell, int limit);

  // Connections a finger could draw now, at least `limit` and at most
  // `maxLength` pieces long, at most `maxCount` of them (a share per start
  // cell, in reading order).
  static std::vector<std::vector<int>> Connections(const BoardModel& board, int limit, size_t maxCount,
                                                   size_t maxLength);
  // The same into `out`, whose lists are refilled in place (for a caller
  // that asks every turn).
  static void Connections(const BoardModel& board, int limit, size_t maxCount, size_t maxLength,
                          std::vector<std::vector<int>>& out);

  // Tries the placeable cells in a shuffled order (the game's random
  // generator) and returns the first connection found.
  static std::vector<int> SearchRandomly(const BoardModel& board, int limit);
  // Same, in reading order, without drawing random numbers.
  static std::vector<int> SearchInOrder(const BoardModel& board, int limit);

  // A transformer with a piece that may connect to it on one side and an
  // ordinary coloured piece on another: [that piece, the transformer].
  static std::vector<int> GetConnected_Transform(const BoardModel& board);

  // Whether the player has any move: a plain connection, or else a
  // transformer one.
  static bool CanEliminate(const BoardModel& board, int limit);

  static bool IsTransformerId(const std::string& id);
};
