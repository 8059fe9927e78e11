#pragma once
// Looks for a connection the player could make on the board as it stands,
// with the same rule the finger follows (ConnectionRule) and the level's
// minimum length. Shared by the hint, the deadlock solver and the headless
// bot.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Types.h"

class Entity;

class EliminatingSearch {
 public:
  // Entity -> the entity it was reached from (null for the start): the
  // depth-first tree of everything a connection from `cell` could reach.
  using ParentMap = std::unordered_map<Entity*, Entity*>;
  static void SearchConnected(const engine::Vec2& cell, ParentMap& parents);

  // A legal connection of at least `limit` pieces that starts in `cell`
  // (empty when there is none). The search gives up on a start after a
  // fixed amount of work, so a pathological board cannot stall a frame.
  static std::vector<Entity*> ConnectionFrom(const engine::Vec2& cell, int limit);

  // Connections a finger could draw now, at least `limit` and at most
  // `maxLength` pieces long, at most `maxCount` of them (a share per start
  // cell, in reading order).
  static std::vector<std::vector<Entity*>> Connections(int limit, size_t maxCount, size_t maxLength);

  // Tries the placeable cells in a shuffled order (the game's random
  // generator) and returns the first connection found.
  static std::vector<Entity*> SearchRandomly(int limit);
  // Same, in reading order, without drawing random numbers.
  static std::vector<Entity*> SearchInOrder(int limit);

  // A transformer with a piece that may connect to it on one side and an
  // ordinary coloured piece on another: [that piece, the transformer].
  static std::vector<Entity*> GetConnected_Transform();

  // Whether the player has any move: a plain connection, or else a
  // transformer one.
  static bool CanEliminate(int limit);
  // With the setting "EliminationLimitNum".
  static bool CanEliminate();
  static int MinimumLength();

  static bool IsTransformerId(const std::string& id);
};
