#include "gameplay/CtrlConnectImpact.h"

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

CtrlConnectImpact::Key CtrlConnectImpact::KeyOf(const engine::Vec2& cell) {
  return (static_cast<Key>(static_cast<int>(cell.x)) << 16) + static_cast<Key>(static_cast<int>(cell.y));
}

void CtrlConnectImpact::Push(const engine::Vec2& cell) {
  cells_.push_back(cell);
  engine::Vec2 around[4];
  TileExpandHelper::Expand4Direction(cell, around);
  for (const engine::Vec2& n : around) {
    if (!OnMap(n)) continue;
    Key key = KeyOf(n);
    if (reacting_.count(key) != 0) continue;
    reacting_.insert(key);
    reactingCells_[key] = n;
    PlayOn(n, kEnter);
  }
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

void CtrlConnectImpact::Pop() {
  if (cells_.empty()) return;
  auto before = GetImpactedCoords();
  cells_.pop_back();
  auto after = GetImpactedCoords();
  for (auto& [key, cell] : before) {
    if (after.count(key) != 0) continue;
    reacting_.erase(key);
    reactingCells_.erase(key);
    OnImpactExit(cell);
  }
}

void CtrlConnectImpact::OnImpactExit(const engine::Vec2& cell) { PlayOn(cell, kExit); }

void CtrlConnectImpact::ExitAll() {
  auto cells = std::move(reactingCells_);
  reactingCells_.clear();
  for (auto& [key, cell] : cells) OnImpactExit(cell);
  cells_.clear();
  reacting_.clear();
}
