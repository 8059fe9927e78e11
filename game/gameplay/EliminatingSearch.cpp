#include "gameplay/EliminatingSearch.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "board/BorderHelper.h"
#include "entity/MapData.h"
#include "board/TileExpandHelper.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComConnect.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "gameplay/ConnectionRule.h"

namespace {
// Work allowed per start cell before the search moves on (each unit is one
// neighbour looked at).
constexpr long kBudgetPerStart = 20000;
// Neighbours in the order of TileExpandHelper::Expand8Direction.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

Entity* OccupantAt(const engine::Vec2& cell) {
  if (cell.x < 0.f || cell.y < 0.f) return nullptr;
  MapCell* c = MapData::GetInstance()->GetCell(cell.x, cell.y);
  return c != nullptr ? c->occupant : nullptr;
}

Entity* HeldByLocker(Entity* e) {
  auto* locker = e->FindComponent<ComLockable>();
  return locker != nullptr ? locker->GetContainedEntity() : nullptr;
}

// The board as the search sees it, taken once per search: occupants by
// cell index, and a memo of which piece kinds may follow which, so the
// full connection rule (borders included) only runs between pieces that
// may connect at all.
class Snapshot {
 public:
  Snapshot() {
    MapData* map = MapData::GetInstance();
    w_ = map->GetWidth();
    h_ = map->GetHeight();
    size_t n = static_cast<size_t>(w_) * static_cast<size_t>(h_);
    occ_.assign(n, nullptr);
    kind_.assign(n, -1);
    id_.assign(n, -1);
    std::unordered_map<std::string, int> ids;
    std::map<std::pair<int, size_t>, int> kinds;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        Entity* e = map->cells[y][x].occupant;
        if (e == nullptr) continue;
        size_t i = Index(x, y);
        occ_[i] = e;
        int id = ids.emplace(e->GetConfigId(), static_cast<int>(ids.size())).first->second;
        id_[i] = id;
        // A piece whose locker holds another connects through it too: no memo.
        if (HeldByLocker(e) != nullptr) continue;
        auto* connect = e->FindComponent<ComConnect>();
        size_t idCount = connect != nullptr ? connect->connectableIds.size() : 0;
        kind_[i] = kinds.emplace(std::make_pair(id, idCount), static_cast<int>(kinds.size())).first->second;
      }
    }
    ids_ = static_cast<int>(ids.size());
    memo_.assign(kinds.size() * ids.size(), -1);
    stamp_.assign(n, 0);
  }

  int Width() const { return w_; }
  int Height() const { return h_; }
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
  Entity* At(size_t i) const { return occ_[i]; }
  engine::Vec2 Cell(size_t i) const {
    return engine::Vec2(static_cast<float>(i % static_cast<size_t>(w_)), static_cast<float>(i / static_cast<size_t>(w_)));
  }
  // The neighbour of i in direction d, or -1 off the grid.
  long Neighbour(size_t i, int d) const {
    int x = static_cast<int>(i % static_cast<size_t>(w_)) + kDx[d];
    int y = static_cast<int>(i / static_cast<size_t>(w_)) + kDy[d];
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
    return static_cast<long>(Index(x, y));
  }

  bool CanFollow(size_t from, size_t to) {
    Entity* a = occ_[from];
    Entity* b = occ_[to];
    if (a == nullptr || b == nullptr || a == b) return false;
    if (kind_[from] >= 0 && kind_[to] >= 0) {
      signed char& known = memo_[static_cast<size_t>(kind_[from]) * static_cast<size_t>(ids_) + static_cast<size_t>(id_[to])];
      if (known < 0) known = ComConnect::IsConnectableTo(a, b) ? 1 : 0;
      if (known == 0) return false;
    }
    return ConnectionRule::CanFollow(a, Cell(from), b, Cell(to));
  }

  // Marks for one walk over the board.
  unsigned NewMark() { return ++mark_; }
  bool Marked(size_t i, unsigned mark) const { return stamp_[i] == mark; }
  void Mark(size_t i, unsigned mark) { stamp_[i] = mark; }
  void Unmark(size_t i) { stamp_[i] = 0; }

 private:
  int w_ = 0;
  int h_ = 0;
  int ids_ = 0;
  std::vector<Entity*> occ_;
  std::vector<int> kind_;
  std::vector<int> id_;
  std::vector<signed char> memo_;
  std::vector<unsigned> stamp_;
  unsigned mark_ = 0;
};

// Whether at least `limit` pieces are reachable from start (stops early).
bool GroupReaches(Snapshot& board, size_t start, int limit) {
  unsigned mark = board.NewMark();
  std::vector<size_t> stack{start};
  board.Mark(start, mark);
  int reached = 1;
  while (!stack.empty()) {
    size_t at = stack.back();
    stack.pop_back();
    for (int d = 0; d < 8; ++d) {
      long n = board.Neighbour(at, d);
      if (n < 0 || board.Marked(static_cast<size_t>(n), mark)) continue;
      if (!board.CanFollow(at, static_cast<size_t>(n))) continue;
      if (++reached >= limit) return true;
      board.Mark(static_cast<size_t>(n), mark);
      stack.push_back(static_cast<size_t>(n));
    }
  }
  return reached >= limit;
}

struct PathSearch {
  Snapshot* board = nullptr;
  int limit = 3;
  long budget = kBudgetPerStart;
  unsigned mark = 0;
  std::vector<size_t> path;

  bool Extend() {
    if (static_cast<int>(path.size()) >= limit) return true;
    size_t last = path.back();
    for (int d = 0; d < 8; ++d) {
      if (--budget < 0) return false;
      long n = board->Neighbour(last, d);
      if (n < 0 || board->Marked(static_cast<size_t>(n), mark)) continue;
      if (!board->CanFollow(last, static_cast<size_t>(n))) continue;
      path.push_back(static_cast<size_t>(n));
      board->Mark(static_cast<size_t>(n), mark);
      if (Extend()) return true;
      board->Unmark(static_cast<size_t>(n));
      path.pop_back();
    }
    return false;
  }
};

std::vector<Entity*> ConnectionIn(Snapshot& board, size_t start, int limit) {
  if (limit < 1) limit = 1;
  Entity* first = board.At(start);
  if (first == nullptr || !ConnectionRule::CanStart(first)) return {};
  // Nothing to look for when the whole reachable group is too small.
  if (limit > 1 && !GroupReaches(board, start, limit)) return {};
  PathSearch search;
  search.board = &board;
  search.limit = limit;
  search.mark = board.NewMark();
  search.path.push_back(start);
  board.Mark(start, search.mark);
  if (!search.Extend()) return {};
  std::vector<Entity*> pieces;
  for (size_t i : search.path) pieces.push_back(board.At(i));
  return pieces;
}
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
  Snapshot board;
  if (cell.x < 0.f || cell.y < 0.f || cell.x >= board.Width() || cell.y >= board.Height()) return {};
  return ConnectionIn(board, board.Index(static_cast<int>(cell.x), static_cast<int>(cell.y)), limit);
}

namespace {
std::vector<Entity*> FirstConnection(const std::vector<MapCell*>& order, int limit) {
  Snapshot board;
  for (MapCell* c : order) {
    if (c->occupant == nullptr) continue;
    std::vector<Entity*> found = ConnectionIn(board, board.Index(static_cast<int>(c->x), static_cast<int>(c->y)), limit);
    if (!found.empty()) return found;
  }
  return {};
}
}  // namespace

namespace {
struct Enumeration {
  Snapshot* board = nullptr;
  int limit = 3;
  size_t maxCount = 32;
  size_t maxLength = 10;
  long budget = kBudgetPerStart;
  unsigned mark = 0;
  std::vector<size_t> path;
  std::vector<std::vector<Entity*>>* out = nullptr;

  void Walk() {
    if (out->size() >= maxCount || --budget < 0) return;
    if (static_cast<int>(path.size()) >= limit) {
      std::vector<Entity*> pieces;
      for (size_t i : path) pieces.push_back(board->At(i));
      out->push_back(std::move(pieces));
    }
    if (path.size() >= maxLength) return;
    size_t last = path.back();
    for (int d = 0; d < 8 && out->size() < maxCount; ++d) {
      long n = board->Neighbour(last, d);
      if (n < 0 || board->Marked(static_cast<size_t>(n), mark)) continue;
      if (!board->CanFollow(last, static_cast<size_t>(n))) continue;
      path.push_back(static_cast<size_t>(n));
      board->Mark(static_cast<size_t>(n), mark);
      Walk();
      board->Unmark(static_cast<size_t>(n));
      path.pop_back();
    }
  }
};
}  // namespace

std::vector<std::vector<Entity*>> EliminatingSearch::Connections(int limit, size_t maxCount, size_t maxLength) {
  if (limit < 1) limit = 1;
  std::vector<std::vector<Entity*>> out;
  Snapshot board;
  size_t perStart = std::max<size_t>(1, maxCount / 8);
  for (MapCell* c : MapData::GetInstance()->placeables) {
    if (out.size() >= maxCount) break;
    size_t start = board.Index(static_cast<int>(c->x), static_cast<int>(c->y));
    Entity* first = board.At(start);
    if (first == nullptr || !ConnectionRule::CanStart(first)) continue;
    if (limit > 1 && !GroupReaches(board, start, limit)) continue;
    Enumeration e;
    e.board = &board;
    e.limit = limit;
    e.maxCount = std::min(maxCount, out.size() + perStart);
    e.maxLength = std::max<size_t>(maxLength, static_cast<size_t>(limit));
    e.mark = board.NewMark();
    e.out = &out;
    e.path.push_back(start);
    board.Mark(start, e.mark);
    e.Walk();
  }
  return out;
}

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
