/*
 * Keeps a bomb at the end of a connection by swapping it, on the live map, with the pieces that
 * join. cells_ records where each piece stood when it joined, and carried_ is a stack of bombs
 * with their starting cells, its top being the one that moves. Push and Pop must mirror the
 * connection step by step, because Pop finds the bomb's next place from cells_.
 */
#include "gameplay/CtrlBombAttachmentMove.h"

#include "board/ExplosionScope.h"
#include "entity/MapData.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"

namespace {
engine::Vec2 CellOf(Entity* e) {
  auto* association = e != nullptr ? e->FindComponent<ComCellAssociation>() : nullptr;
  return association != nullptr ? association->coord : engine::Vec2(-1.f, -1.f);
}

Entity* OccupantAt(const engine::Vec2& cell) {
  MapData* map = MapData::GetInstance();
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  MapCell* c = map->GetCell(cell.x, cell.y);
  return c != nullptr ? c->occupant : nullptr;
}
}  // namespace

void CtrlBombAttachmentMove::Swap(Entity* a, Entity* b) {
  if (a == nullptr || b == nullptr || a == b) return;
  auto* ca = a->FindComponent<ComCellAssociation>();
  auto* cb = b->FindComponent<ComCellAssociation>();
  if (ca == nullptr || cb == nullptr) return;
  const engine::Vec2 cellA = ca->coord, cellB = cb->coord;
  const engine::Vec2 posA = a->getPosition(), posB = b->getPosition();
  // Both let go of their cells before either takes one, so the two never claim the same cell.
  ca->DisassociateCoord();
  cb->DisassociateCoord();
  b->setPosition(posA);
  cb->AssociateCoord(cellA);
  a->setPosition(posB);
  ca->AssociateCoord(cellB);
}

Entity* CtrlBombAttachmentMove::GetCarriedBomb() const {
  return carried_.empty() ? nullptr : carried_.back().bomb.get();
}

void CtrlBombAttachmentMove::Push(Entity* piece) {
  if (piece == nullptr) return;
  const engine::Vec2 cell = CellOf(piece);
  cells_.push_back(cell);
  if (ExplosionScope::IsBomb(piece)) {
    carried_.push_back({engine::RefPtr<Entity>(piece), cell});
    return;
  }
  if (Entity* bomb = GetCarriedBomb()) Swap(piece, bomb);
}

void CtrlBombAttachmentMove::Pop() {
  if (cells_.empty()) return;
  cells_.pop_back();
  if (carried_.empty()) return;
  Carried& top = carried_.back();
  // A carried bomb still at its origin was the last to join, so it is the piece being taken back.
  if (CellOf(top.bomb.get()) == top.origin) {
    // The bomb itself was taken back: the bomb before it (standing in the
    // new last cell) travels again.
    carried_.pop_back();
    return;
  }
  // Say the bomb came from cell 1 and stands in cell 3 after pieces 2 and 3 joined: swapping with
  // the occupant of cell 2 puts piece 3 back in cell 3.
  if (!cells_.empty()) Swap(top.bomb.get(), OccupantAt(cells_.back()));
}

void CtrlBombAttachmentMove::Restore() {
  for (auto it = carried_.rbegin(); it != carried_.rend(); ++it) {
    Entity* bomb = it->bomb.get();
    if (!(CellOf(bomb) == it->origin)) Swap(bomb, OccupantAt(it->origin));
  }
  carried_.clear();
  cells_.clear();
}

void CtrlBombAttachmentMove::Clear() {
  carried_.clear();
  cells_.clear();
}
