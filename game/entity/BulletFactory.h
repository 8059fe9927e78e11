#pragma once
// Bullets from the Bullet table: an armature body, its own effect maps and
// the flight component.
#include <string>

class Entity;

class BulletFactory {
 public:
  // Null (with a data error) for an id without a row or a row naming a
  // missing Animation row.
  static Entity* Create(const std::string& id);
};
