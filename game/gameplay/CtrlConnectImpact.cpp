/*
 * Plays reactions on the neighbours of a connection as it grows and shrinks. cells_ is the path in
 * order and reacting_ the cells whose enter reaction was triggered; a cell enters when its first
 * connected neighbour is pushed and exits when its last one is popped. Connected cells are not
 * left out: after (2,2) and (3,2), each is a neighbour of the other and reacts too.
 */
#include "gameplay/CtrlConnectImpact.h"

#include <algorithm>
#include <string>

#include "entity/MapData.h"
#include "board/TileExpandHelper.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"

namespace {
Entity* Occupant(const engine::Vec2& cell) {
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  MapCell* c = MapData::GetInstance()->GetCell(cell.x, cell.y);
  return c != nullptr ? c->occupant : nullptr;
}
bool OnMap(const engine::Vec2& cell) {
  return cell.x >= 0.f && cell.y >= 0.f &&
         MapData::GetInstance()->IsInside(static_cast<int>(cell.x), static_cast<int>(cell.y));
}
// The clip names, made once: every connected cell asks for them.
const std::string kEnter = "ConnectImpactEnter";
const std::string kExit = "ConnectImpactExit";

void PlayOn(const engine::Vec2& cell, const std::string& clip) {
  Entity* e = Occupant(cell);
  if (e == nullptr) return;
  if (auto* armature = e->FindComponent<ComArmature>()) armature->Play(clip, ComArmature::kLoopDefault, true);
}
}  // namespace

// x goes above the low 16 bits and y into them: (3,5) gives 3 * 65536 + 5 = 196613. For on-map
// cells with y under 65536 the keys are distinct and sort by x, then y.
CtrlConnectImpact::Key CtrlConnectImpact::KeyOf(const engine::Vec2& cell) {
  return (static_cast<Key>(static_cast<int>(cell.x)) << 16) + static_cast<Key>(static_cast<int>(cell.y));
}

namespace {
using Reacting = std::vector<std::pair<CtrlConnectImpact::Key, engine::Vec2>>;
// Gives the first entry not below key, which may be another cell or the end. Callers therefore
// compare the key before using it, and insert at that place to keep the list sorted, which the
// binary search depends on.
Reacting::iterator Find(Reacting& list, CtrlConnectImpact::Key key) {
  return std::lower_bound(list.begin(), list.end(), key, [](const auto& r, CtrlConnectImpact::Key k) { return r.first < k; });
}
}  // namespace

void CtrlConnectImpact::Push(const engine::Vec2& cell) {
  cells_.push_back(cell);
  engine::Vec2 around[4];
  TileExpandHelper::Expand4Direction(cell, around);
  for (const engine::Vec2& n : around) {
    if (!OnMap(n)) continue;
    Key key = KeyOf(n);
    auto it = Find(reacting_, key);
    if (it != reacting_.end() && it->first == key) continue;
    reacting_.insert(it, {key, n});
    PlayOn(n, kEnter);
  }
}

std::set<CtrlConnectImpact::Key> CtrlConnectImpact::GetReacting() const {
  std::set<Key> keys;
  for (const auto& [key, cell] : reacting_) keys.insert(key);
  return keys;
}

std::map<CtrlConnectImpact::Key, engine::Vec2> CtrlConnectImpact::GetImpactedCoords() const {
  std::map<Key, engine::Vec2> out;
  for (const engine::Vec2& cell : cells_) {
    engine::Vec2 around[4];
    TileExpandHelper::Expand4Direction(cell, around);
    for (const engine::Vec2& n : around) {
      if (OnMap(n)) out[KeyOf(n)] = n;
    }
  }
  return out;
}

// Adding skipLast to i, rather than subtracting it from the unsigned size, keeps a path shorter
// than skipLast from wrapping round.
bool CtrlConnectImpact::Touched(Key key, size_t skipLast) const {
  for (size_t i = 0; i + skipLast < cells_.size(); ++i) {
    engine::Vec2 around[4];
    TileExpandHelper::Expand4Direction(cells_[i], around);
    for (const engine::Vec2& n : around) {
      if (OnMap(n) && KeyOf(n) == key) return true;
    }
  }
  return false;
}

// The cells that stop reacting are the last cell's neighbours no other
// connected cell touches; they exit in key order, each as the cell the
// last connected cell naming that key gave (what a key -> cell map of all
// neighbours, before the pop, would hold).
void CtrlConnectImpact::Pop() {
  if (cells_.empty()) return;
  engine::Vec2 around[4];
  TileExpandHelper::Expand4Direction(cells_.back(), around);
  std::pair<Key, engine::Vec2> leaving[4];
  size_t count = 0;
  for (const engine::Vec2& n : around) {
    if (!OnMap(n)) continue;
    const Key key = KeyOf(n);
    bool seen = false;
    for (size_t i = 0; i < count; ++i) {
      if (leaving[i].first == key) {
        leaving[i].second = n;
        seen = true;
      }
    }
    // Connected (2,2) then (3,3), now popping (3,3): (2,3) and (3,2) are still touched by (2,2)
    // and stay, while (3,4) and (4,3) leave. One path cell is skipped because cells_ still holds
    // the one being popped.
    if (!seen && !Touched(key, 1)) leaving[count++] = {key, n};
  }
  for (size_t i = 1; i < count; ++i) {  // at most four: an insertion sort
    for (size_t j = i; j > 0 && leaving[j].first < leaving[j - 1].first; --j) std::swap(leaving[j], leaving[j - 1]);
  }
  cells_.pop_back();
  for (size_t i = 0; i < count; ++i) {
    auto it = Find(reacting_, leaving[i].first);
    if (it != reacting_.end() && it->first == leaving[i].first) reacting_.erase(it);
    OnImpactExit(leaving[i].second);
  }
}

void CtrlConnectImpact::OnImpactExit(const engine::Vec2& cell) { PlayOn(cell, kExit); }

void CtrlConnectImpact::ExitAll() {
  // The content of a moved-from vector is unspecified, hence the clear before it is used again.
  auto cells = std::move(reacting_);
  reacting_.clear();
  for (auto& [key, cell] : cells) OnImpactExit(cell);
  cells_.clear();
  // Keep the list's room for the next connection.
  cells.clear();
  if (reacting_.capacity() < cells.capacity()) reacting_.swap(cells);
}
