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
  bool Accepts(const std::string& id) const { return connectableIds_.count(id) != 0; }
  const IdSet& ConnectableIds() const { return connectableIds_; }
  // A number for the ids in the order this piece holds them, shared by every
  // piece holding the same list in the same order (pieces of one table row),
  // so a board's builder tells equal lists apart without comparing ids.
  // (The known key inline: every board build asks it of every piece.)
  int IdsKey() const { return idsKey_ >= 0 ? idsKey_ : NumberIds(); }

  bool connectFirst = false;

 private:
  int NumberIds() const;
  IdSet connectableIds_;
  IdSet freshIds_;
  mutable int idsKey_ = -1;  // -1: not numbered since the ids changed
  mutable int freshKey_ = -1;  // the factory's list's, once known
  bool fresh_ = true;  // the ids are the factory's list
};
