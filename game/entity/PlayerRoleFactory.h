#pragma once
// Player roles from the PlayerRole table: skeleton body, collecting, attack
// levels, skill data and prompt, and the grade (set later).
#include <string>

class Entity;

class PlayerRoleFactory {
 public:
  // Null (with a data error) for an id without a row, or a row naming a
  // missing Animation or attack row.
  static Entity* Create(const std::string& id);
};
