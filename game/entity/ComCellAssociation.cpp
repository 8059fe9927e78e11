/*
 * Keeps an entity's coordinate and the occupant pointer of its map cell in step, clearing a cell
 * only if the owner is its occupant.
 */
#include "entity/ComCellAssociation.h"

#include "entity/MapData.h"

namespace {
MapCell* CellAt(const engine::Vec2& c) {
  // Tested before the cast, which would turn -0.5 into cell 0; (-1, -1) means no cell.
  if (c.x < 0.f || c.y < 0.f) return nullptr;
  return MapData::GetInstance()->GetCell(static_cast<int>(c.x), static_cast<int>(c.y));
}
}  // namespace

void ComCellAssociation::AssociateCoord(const engine::Vec2& cell) {
  // The old cell is cleared first: if both are the same cell, the other order would wipe the
  // occupant just set.
  if (MapCell* old = CellAt(coord); old != nullptr && old->occupant == owner_) old->occupant = nullptr;
  if (MapCell* next = CellAt(cell)) next->occupant = owner_;
  coord = cell;
  associated = true;
}

bool ComCellAssociation::DisassociateCoord() {
  MapCell* cell = CellAt(coord);
  // Without the owner test, a null owner would match an empty cell and report success.
  if (cell == nullptr || cell->occupant != owner_ || owner_ == nullptr) return false;
  cell->occupant = nullptr;
  return true;
}

void ComCellAssociation::Reset() {
  DisassociateCoord();
  coord = engine::Vec2(-1.f, -1.f);
  associated = false;
}
