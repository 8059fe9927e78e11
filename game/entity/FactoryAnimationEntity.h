#pragma once
// An entity that is only an armature, built from an Animation row; nothing
// is played until the caller asks.
#include <string>

class Entity;

class FactoryAnimationEntity {
 public:
  // Null (with a data error) for an id without a row.
  static Entity* Create(const std::string& id);
};
