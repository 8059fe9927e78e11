#pragma once
// Board entities (pieces, obstacles, containers, borders, skill objects)
// from the Entity table; an id the table lacks is built by the enemy factory.
#include <string>

class Entity;

class EntityFactory {
 public:
  // A new autoreleased entity, or null (with a data error) when neither the
  // Entity nor the Enemy table has the id, or the row names a missing
  // Animation or Effect row.
  static Entity* Create(const std::string& id);
};
