#pragma once
// Whether the piece falls; a piece that does not also blocks falling
// through its cell.
#include "entity/Entity.h"

class ComFall : public Component {
 public:
  // The piece has landed: in front by its height, then its landing clip.
  void OnFallFinished();

  bool fallEnabled = true;
};
