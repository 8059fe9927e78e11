#pragma once
// An eliminated piece hurts what stands around it: each 4-neighbour not
// walled off by a border (once per connection, however many connected
// pieces touch it) and each border on its own edges (once per piece).
#include <set>
#include <string>

class Entity;

class EliminatingImpact {
 public:
  // A new connection: nothing has been impacted yet.
  void StartTurn();
  void OnEntityEilimated(Entity* piece);
  const std::set<std::string>& GetImpactedKeys() const { return impacted_; }

 private:
  std::set<std::string> impacted_;
};
