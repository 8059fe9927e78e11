#pragma once
// What a piece may be connected with (entity ids), including through the
// piece a locker holds.
#include <string>
#include <unordered_map>

#include "entity/Entity.h"

class ComConnect : public Component {
 public:
  using IdSet = std::unordered_map<std::string, std::string>;  // id -> ""

  static bool IsConnectableTo(Entity* a, Entity* b);
  // The owner's ids grown by those of the entity its locker holds.
  const IdSet& GetConnectableTo();
  // Sets the ids a fresh entity has (the factory's).
  void SetConnectableIds(const IdSet& ids);
  // Drops ids added through held entities since the last restore.
  void RestoreConnectableIds();
  bool Accepts(const std::string& id) const { return connectableIds.count(id) != 0; }

  IdSet connectableIds;
  bool connectFirst = false;

 private:
  IdSet freshIds_;
};
