#pragma once
// Damage lands on the first living enemy, wave by wave; what a killed enemy
// did not need passes on to the next one. An enemy that resists the
// attacker's colour stops the damage outright.
#include <vector>

class Entity;

class PassAttack {
 public:
  struct Hit {
    Entity* enemy = nullptr;
    int value = 0;  // as the pop-up reads it
  };
  using Waves = std::vector<std::vector<Entity*>>;

  // Returns the hits made, in order (empty when resisted or nobody lives).
  static std::vector<Hit> Run(Entity* attacker, int value, const Waves& waves);
  // Over the stage's waves.
  static std::vector<Hit> Run(Entity* attacker, int value);
};
