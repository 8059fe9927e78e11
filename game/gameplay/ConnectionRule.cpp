#include "gameplay/ConnectionRule.h"

#include <cmath>

#include "board/BorderHelper.h"
#include "entity/MapData.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComConnect.h"
#include "entity/Entity.h"

bool ConnectionRule::CanStart(Entity* piece) {
  if (piece == nullptr) return false;
  auto* connect = piece->FindComponent<ComConnect>();
  return connect != nullptr && connect->connectFirst;
}

bool ConnectionRule::CanFollow(Entity* last, const engine::Vec2& lastCell, Entity* next,
                               const engine::Vec2& nextCell) {
  if (last == nullptr || next == nullptr || last == next) return false;
  // Neighbours first: the border test only makes sense between neighbours.
  float dx = std::fabs(nextCell.x - lastCell.x);
  float dy = std::fabs(nextCell.y - lastCell.y);
  if (dx > 1.f || dy > 1.f || (dx == 0.f && dy == 0.f)) return false;
  if (BorderHelper::IsBlocked(lastCell, nextCell)) return false;
  return ComConnect::IsConnectableTo(last, next);
}

Entity* ConnectionRule::OccupantAt(const engine::Vec2& cell) {
  MapCell* c = MapData::GetInstance()->GetCell(cell.x, cell.y);
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  return c != nullptr ? c->occupant : nullptr;
}

ConnectionRule::Step ConnectionRule::Classify(const std::vector<engine::Vec2>& connected, const engine::Vec2& cell) {
  Entity* piece = OccupantAt(cell);
  if (piece == nullptr || connected.empty()) return Step::Ignore;
  size_t n = connected.size();
  if (n >= 2 && OccupantAt(connected[n - 2]) == piece) return Step::PopBack;
  for (const engine::Vec2& c : connected) {
    if (OccupantAt(c) == piece) return Step::Ignore;
  }
  const engine::Vec2& lastCell = connected.back();
  return CanFollow(OccupantAt(lastCell), lastCell, piece, cell) ? Step::Connect : Step::Ignore;
}

bool ConnectionRule::IsLongEnough(size_t count, int limit) {
  if (limit < 0) limit = 0;
  return count > 0 && count >= static_cast<size_t>(limit);
}

bool ConnectionRule::IsLongEnough(size_t count) {
  return IsLongEnough(count, Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum);
}
