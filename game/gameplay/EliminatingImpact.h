#pragma once
// An eliminated piece hurts what stands around it: each 4-neighbour not
// walled off by a border (once per connection, however many connected
// pieces touch it) and each border on its own edges (once per piece).
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"

class Entity;

class EliminatingImpact {
 public:
  // A new connection: nothing has been impacted yet.
  void StartTurn();
  void OnEntityEilimated(Entity* piece);
  // The impacted cells as text keys (see PointKey), made when asked.
  const std::set<std::string>& GetImpactedKeys() const;

 private:
  // Checked for every neighbour of every eliminated piece: the few cells of
  // one connection are kept as coordinates and searched in place.
  std::vector<engine::Vec2> impacted_;
  mutable std::set<std::string> keys_;
};
