#pragma once
// One move of one piece in one fall step: a single cell down, down-left or
// down-right. `piece` indexes the fall grid's pieces; `entity` is filled in
// when the fall runs on a real board.
#include <vector>

#include "engine/Types.h"

class Entity;

struct StepMoveInfo {
  engine::Vec2 from;
  engine::Vec2 to;
  Entity* entity = nullptr;
  int piece = -1;
  bool lands = false;    // the piece stops after this move
  bool emitted = false;  // the piece was just brought in at an emission cell
};

// Every piece moves at most once per step; moves in computation order.
using FallStep = std::vector<StepMoveInfo>;
