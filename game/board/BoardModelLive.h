#pragma once
// The bridge between the running level and its board value: builds a
// BoardModel from the live grid (MapData's cells and borders, the entities'
// components, the form catalogue, the general settings), with a side table
// from piece index back to the entity for the controllers that show what the
// rules decided. The rules themselves take only the value.
#include <vector>

#include "board/BoardModel.h"
#include "engine/Types.h"

class Entity;
class MapData;
class TileForm;
struct ExplosionGrid;
struct ExplosionResult;

// Piece index -> its entity (presentation only; the rules never read it).
struct BoardEntities {
  std::vector<Entity*> entities;
  Entity* At(int piece) const {
    return piece >= 0 && static_cast<size_t>(piece) < entities.size() ? entities[static_cast<size_t>(piece)] : nullptr;
  }
  std::vector<Entity*> Of(const std::vector<int>& pieces) const {
    std::vector<Entity*> out;
    out.reserve(pieces.size());
    for (int p : pieces) out.push_back(At(p));
    return out;
  }
};

class BoardModelLive {
 public:
  // How much of the board a question needs.
  enum Depth {
    kFull,       // every field
    kCellsOnly,  // cell types, borders, pieces' ids and fall flags (the fall)
    kConnectOnly,      // cell types, borders, ids and the connect rule's fields (the search)
    kConnectAndBombs,  // the same, the bombs with their reaches and the attack's fields (the bot)
  };
  // kCellsOnly leaves the pieces' ids unset and gives a piece standing in
  // two cells two indices.
  // The board of `map`: bombs' reaches from `forms`; `side` (when given)
  // receives each piece's entity. `only`, when given, limits what is read
  // to these cells and the border slots around them (no bombs' reaches).
  static BoardModel Build(const MapData& map, const TileForm& forms, BoardEntities* side = nullptr,
                          Depth depth = kFull, const std::vector<engine::Vec2>* only = nullptr);
  // The running level's board (the grid and form catalogue of the level).
  static BoardModel Current(BoardEntities* side = nullptr, Depth depth = kFull);
  // Adds one entity as a piece (with what its locker or box holds); the
  // entity's index when it is already known. For pieces that enter later
  // (a refill) and for the prediction's lists.
  static int AddEntity(BoardModel& board, Entity* entity, BoardEntities& side);

  // The live setting "EliminationLimitNum", at least 1.
  static int MinimumLength();
  // The bombs of `map` as the explosion sees them: the same grid as
  // ExplosionGrid::FromBoard(Build(map, forms)), read without the rest.
  static ExplosionGrid Bombs(const MapData& map, const TileForm& forms);
  // The bomb explosion starting in `cell` on the running level's board.
  static ExplosionResult ExplosionAt(const engine::Vec2& cell);
};
