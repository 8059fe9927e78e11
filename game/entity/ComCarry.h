#pragma once
// What collecting the entity awards.
#include "entity/Entity.h"

class ComCarry : public Component {
 public:
  int gold = 0;
  int diamonds = 0;
  int material1 = 0;
  int material2 = 0;
  void Reset() { gold = diamonds = material1 = material2 = 0; }
};
