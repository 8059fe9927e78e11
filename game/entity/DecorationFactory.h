#pragma once
// Board decorations: one armature playing "Show" for ever.
#include <string>

class Entity;

class DecorationFactory {
 public:
  // Null (with a data error) for an id without a row.
  static Entity* Create(const std::string& id);
};
