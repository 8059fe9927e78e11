#pragma once
// A bomb met in the connection travels with the finger, so that it always
// stands in the last connected cell, where it will explode: each newly
// connected piece swaps cells and places with the carried bomb. Taking a
// piece back moves the bomb back one step; a cancelled connection returns
// every bomb to the cell it came from.
//
// A second bomb joining the connection takes over the carrying; the first
// stays where it is (behind the second, in its reach), and becomes the
// carried one again when the second bomb is taken back, so neither is ever
// left stranded away from its cell.
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"
#include "entity/Entity.h"
#include "gameplay/GameplaySlots.h"

class CtrlBombAttachmentMove : public BombAttachmentMover {
 public:
  void Push(Entity* piece) override;
  void Pop() override;
  void Restore() override;
  void Clear() override;

  const std::vector<engine::Vec2>& GetCells() const { return cells_; }
  // The bomb travelling at the connection's end, or null.
  Entity* GetCarriedBomb() const;
  // Exchanges the cells and places of two entities.
  static void Swap(Entity* a, Entity* b);

 private:
  struct Carried {
    engine::RefPtr<Entity> bomb;
    engine::Vec2 origin;
  };
  std::vector<engine::Vec2> cells_;
  std::vector<Carried> carried_;  // the last one travels; earlier ones wait
};
