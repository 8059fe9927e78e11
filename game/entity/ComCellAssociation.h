#pragma once
// The cell an entity stands in. The cell's occupant is always set and
// cleared through here, so an entity never clears another one's cell.
#include "engine/Types.h"
#include "entity/Entity.h"

class ComCellAssociation : public Component {
 public:
  void AssociateCoord(const engine::Vec2& cell);
  // True when the owner was the occupant of its cell (and no longer is).
  bool DisassociateCoord();
  // Back to a fresh entity's state: no cell.
  void Reset();

  engine::Vec2 coord{-1.f, -1.f};
  bool associated = false;
};
