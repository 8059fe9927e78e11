#pragma once
// The extra attack value eliminating this piece adds.
#include "entity/Entity.h"

class ComEliminationProperty : public Component {
 public:
  int additionalAttack = 0;
};
