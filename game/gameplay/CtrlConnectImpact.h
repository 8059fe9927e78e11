#pragma once
// The neighbours of the connected cells shiver while the finger is down:
// each 4-neighbour plays its enter reaction once, and its exit reaction when
// no connected cell touches it any more (or the finger lifts).
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/Types.h"

class CtrlConnectImpact {
 public:
  using Key = int64_t;
  static Key KeyOf(const engine::Vec2& cell);

  void Push(const engine::Vec2& cell);
  void Pop();
  // Key -> cell of every on-map 4-neighbour of every listed cell.
  std::map<Key, engine::Vec2> GetImpactedCoords() const;
  void OnImpactExit(const engine::Vec2& cell);
  // Exit reactions for every reacting cell, then forget everything.
  void ExitAll();

  const std::vector<engine::Vec2>& GetCells() const { return cells_; }
  std::set<Key> GetReacting() const;

 private:
  // Whether a connected cell other than the last `skipLast` ones touches
  // the cell keyed `key`.
  bool Touched(Key key, size_t skipLast) const;

  std::vector<engine::Vec2> cells_;
  // The reacting cells by key, ascending (a connection touches a few dozen
  // at most, so a sorted list beats a tree), each with the cell it was
  // entered as.
  std::vector<std::pair<Key, engine::Vec2>> reacting_;
};
