#pragma once
// Enemies from the Enemy table: skeleton body, hit-point bar, skill data and
// resistance icons.
#include <string>

class Entity;

class EnemyFactory {
 public:
  // Null (with a data error) for an id without a row, or a row naming a
  // missing Animation or Effect row.
  static Entity* Create(const std::string& id);
};
