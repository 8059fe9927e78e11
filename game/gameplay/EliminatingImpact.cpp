/*
 * Passes the effect of an eliminated piece on to its surroundings. OnEntityEilimated reads the
 * piece's cell, strikes the occupants of up to four neighbours, then the borders on the cell's own
 * edges. Struck neighbours stay in impacted_ until StartTurn empties it, so StartTurn has to run
 * before a new connection is processed; borders are not recorded and can be struck again.
 */
#include "gameplay/EliminatingImpact.h"

#include <algorithm>

#include "board/BorderHelper.h"
#include "entity/MapData.h"
#include "board/TileExpandHelper.h"
#include "engine/Ref.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/PointKey.h"

namespace {
bool Dead(Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life != nullptr && life->GetHp() < 1;
}
}  // namespace

void EliminatingImpact::StartTurn() { impacted_.clear(); }

const std::set<std::string>& EliminatingImpact::GetImpactedKeys() const {
  keys_.clear();
  for (const engine::Vec2& c : impacted_) keys_.insert(PointKey::GetKeyString(c));
  return keys_;
}

void EliminatingImpact::OnEntityEilimated(Entity* piece) {
  if (piece == nullptr) return;
  auto* association = piece->FindComponent<ComCellAssociation>();
  if (association == nullptr) return;
  const engine::Vec2 c = association->coord;
  MapData* map = MapData::GetInstance();
  // The sign is tested on the floats because the cast truncates toward zero: -0.5 would become 0
  // and pass as inside.
  if (c.x < 0.f || c.y < 0.f || !map->IsInside(static_cast<int>(c.x), static_cast<int>(c.y))) return;

  engine::Vec2 around[4];
  TileExpandHelper::Expand4Direction(c, around);
  const Direction sides[4] = {Direction::Top, Direction::Right, Direction::Bottom, Direction::Left};
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2& n = around[i];
    if (n.x < 0.f || n.y < 0.f || !map->IsInside(static_cast<int>(n.x), static_cast<int>(n.y))) continue;
    if (BorderHelper::GetBorderCell(*map, c, sides[i]) != nullptr) continue;
    Entity* occupant = map->GetCell(n.x, n.y)->occupant;
    if (occupant == nullptr) continue;
    if (std::find(impacted_.begin(), impacted_.end(), n) != impacted_.end()) continue;
    // Holds a reference across OnImpacted, since the Dead test and Collect still use the occupant
    // after the hit.
    engine::RefPtr<Entity> keep(occupant);
    if (auto* impact = occupant->FindComponent<ComImpact>()) impact->OnImpacted();
    if (Dead(occupant)) GameplaySlots::Get().Collect(occupant);
    // Recorded even when the occupant has no ComImpact. Empty and walled-off cells are not
    // recorded, so a later piece may still reach them from another side.
    impacted_.push_back(n);
  }

  for (Direction side : {Direction::Left, Direction::Right, Direction::Top, Direction::Bottom}) {
    Entity*& slot = BorderHelper::GetBorderCell(*map, c, side);
    Entity* border = slot;
    if (border == nullptr) continue;
    engine::RefPtr<Entity> keep(border);
    if (auto* impact = border->FindComponent<ComImpact>()) impact->OnImpacted();
    if (Dead(border)) BorderHelper::GetBorderCell(*map, c, side) = nullptr;
  }
}
