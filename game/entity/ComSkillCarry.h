#pragma once
// What the entity an enemy's skill creates awards when collected.
#include "entity/Entity.h"

class ComSkillCarry : public Component {
 public:
  int gold = 0;
  int diamonds = 0;
  int material1 = 0;
  int material2 = 0;
  void Reset() { gold = diamonds = material1 = material2 = 0; }
};
