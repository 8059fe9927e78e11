#include "gameplay/EliminatingSearch.h"

#include <string>

#include "board/BorderHelper.h"
#include "board/MapData.h"
#include "board/TileExpandHelper.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"
#include "gameplay/ConnectionRule.h"

namespace {
// Work allowed per start cell before the search moves on (each unit is one
// neighbour looked at).
constexpr long kBudgetPerStart = 20000;

Entity* OccupantAt(const engine::Vec2& cell) {
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  MapCell* c = MapData::GetInstance()->GetCell(cell.x, cell.y);
  return c != nullptr ? c->occupant : nullptr;
}

struct PathSearch {
  int limit = 3;
  long budget = kBudgetPerStart;
  std::vector<Entity*> path;
  std::vector<engine::Vec2> cells;
  std::unordered_map<Entity*, bool> onPath;

  bool Extend() {
    if (static_cast<int>(path.size()) >= limit) return true;
    engine::Vec2 around[8];
    TileExpandHelper::Expand8Direction(cells.back(), around);
    for (const engine::Vec2& n : around) {
      if (--budget < 0) return false;
      Entity* next = OccupantAt(n);
      if (next == nullptr || onPath[next]) continue;
      if (!ConnectionRule::CanFollow(path.back(), cells.back(), next, n)) continue;
      path.push_back(next);
      cells.push_back(n);
      onPath[next] = true;
      if (Extend()) return true;
      onPath[next] = false;
      path.pop_back();
      cells.pop_back();
    }
    return false;
  }
};
}  // namespace

int EliminatingSearch::MinimumLength() {
  int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
  return limit < 1 ? 1 : limit;
}

bool EliminatingSearch::IsTransformerId(const std::string& id) {
  return id == "TransformRed" || id == "TransformGreen" || id == "TransformBlue" || id == "TransformYellow" ||
         id == "TransformPurple";
}

void EliminatingSearch::SearchConnected(const engine::Vec2& cell, ParentMap& parents) {
  parents.clear();
  Entity* start = OccupantAt(cell);
  if (start == nullptr) return;
  std::vector<std::pair<Entity*, engine::Vec2>> stack{{start, cell}};
  parents[start] = nullptr;
  while (!stack.empty()) {
    auto [e, at] = stack.back();
    stack.pop_back();
    engine::Vec2 around[8];
    TileExpandHelper::Expand8Direction(at, around);
    for (const engine::Vec2& n : around) {
      Entity* next = OccupantAt(n);
      if (next == nullptr || parents.count(next) != 0) continue;
      if (!ConnectionRule::CanFollow(e, at, next, n)) continue;
      parents[next] = e;
      stack.push_back({next, n});
    }
  }
}

std::vector<Entity*> EliminatingSearch::ConnectionFrom(const engine::Vec2& cell, int limit) {
  if (limit < 1) limit = 1;
  Entity* start = OccupantAt(cell);
  if (start == nullptr || !ConnectionRule::CanStart(start)) return {};
  if (limit > 1) {
    // Nothing to look for when the whole reachable group is too small.
    ParentMap group;
    SearchConnected(cell, group);
    if (static_cast<int>(group.size()) < limit) return {};
  }
  PathSearch search;
  search.limit = limit;
  search.path.push_back(start);
  search.cells.push_back(cell);
  search.onPath[start] = true;
  if (!search.Extend()) return {};
  return search.path;
}

namespace {
std::vector<Entity*> FirstConnection(const std::vector<MapCell*>& order, int limit) {
  for (MapCell* c : order) {
    if (c->occupant == nullptr) continue;
    std::vector<Entity*> found = EliminatingSearch::ConnectionFrom(engine::Vec2(c->x, c->y), limit);
    if (!found.empty()) return found;
  }
  return {};
}
}  // namespace

std::vector<Entity*> EliminatingSearch::SearchRandomly(int limit) {
  std::vector<MapCell*> order = MapData::GetInstance()->placeables;
  GameRandom::Shuffle(order.begin(), order.end());
  return FirstConnection(order, limit);
}

std::vector<Entity*> EliminatingSearch::SearchInOrder(int limit) {
  return FirstConnection(MapData::GetInstance()->placeables, limit);
}

std::vector<Entity*> EliminatingSearch::GetConnected_Transform() {
  const auto& ordinary = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
  for (MapCell* c : MapData::GetInstance()->placeables) {
    Entity* t = c->occupant;
    if (t == nullptr || !IsTransformerId(t->GetConfigId())) continue;
    engine::Vec2 tc(c->x, c->y);
    engine::Vec2 around[8];
    TileExpandHelper::Expand8Direction(tc, around);
    for (int i = 7; i >= 0; --i) {
      Entity* a = OccupantAt(around[i]);
      if (a == nullptr || !ConnectionRule::CanStart(a) || !ConnectionRule::CanFollow(a, around[i], t, tc)) continue;
      for (int j = 7; j >= 0; --j) {
        if (j == i) continue;
        Entity* b = OccupantAt(around[j]);
        if (b == nullptr || BorderHelper::IsBlocked(tc, around[j])) continue;
        if (ordinary.count(b->GetConfigId()) != 0) return {a, t};
      }
    }
  }
  return {};
}

bool EliminatingSearch::CanEliminate(int limit) {
  return !SearchInOrder(limit).empty() || !GetConnected_Transform().empty();
}

bool EliminatingSearch::CanEliminate() { return CanEliminate(MinimumLength()); }
