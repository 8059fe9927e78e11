#include "board/BoardModelLive.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "board/ExplosionScope.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/MapData.h"

namespace {
const char* const kColoredIds[] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                                   "EliminationPurple"};

const std::string kColorKey = "Color";
const std::string kIsBombKey = "IsBomb";

struct Builder {
  BoardModel& board;
  BoardEntities& side;
  BoardModelLive::Depth depth = BoardModelLive::kFull;
  const std::unordered_set<std::string>* ordinary = nullptr;
  std::unordered_map<const Entity*, int> known;
  // The board's id table and accept sets, looked up by hash while building.
  std::unordered_map<std::string, int> idCache;
  std::map<std::vector<int>, int> acceptCache;
  std::vector<int> scratch;

  int Id(const std::string& id) {
    auto it = idCache.find(id);
    if (it != idCache.end()) return it->second;
    const int n = board.IdOf(id);
    idCache.emplace(id, n);
    return n;
  }

  int Remember(Entity* e, const BoardPiece& p, bool identify) {
    const int index = board.AddPiece(p);
    if (identify) known.emplace(e, index);
    if (side.entities.size() <= static_cast<size_t>(index)) side.entities.resize(static_cast<size_t>(index) + 1, nullptr);
    side.entities[static_cast<size_t>(index)] = e;
    return index;
  }

  int Add(Entity* e) {
    if (e == nullptr) return -1;
    BoardPiece p;
    const std::string& id = e->GetConfigId();
    // The fall and the explosion ask about cells, not about pieces: no ids,
    // and a piece standing in two cells counts twice.
    if (depth == BoardModelLive::kCellsOnly) {
      auto* fall = e->FindComponent<ComFall>();
      p.fallEnabled = fall != nullptr && fall->fallEnabled;
      p.slidesFreely = id == "Falling";
      return Remember(e, p, false);
    }
    if (depth == BoardModelLive::kBombsOnly) {
      if (auto* data = e->FindComponent<ComAdditionalData>()) p.bomb = data->GetText(kIsBombKey) == "True";
      return Remember(e, p, false);
    }
    auto found = known.find(e);
    if (found != known.end()) return found->second;
    p.id = Id(id);
    p.ordinary = ordinary != nullptr && ordinary->count(id) != 0;
    if (depth == BoardModelLive::kConnectOnly) {
      if (auto* connect = e->FindComponent<ComConnect>()) {
        p.connectFirst = connect->connectFirst;
        p.accepts = AcceptSet(*connect);
      }
      if (auto* data = e->FindComponent<ComAdditionalData>()) p.bomb = data->GetText(kIsBombKey) == "True";
      const int index = Remember(e, p, true);
      AddHeld(e, index);
      return index;
    }
    if (auto* connect = e->FindComponent<ComConnect>()) {
      p.connectFirst = connect->connectFirst;
      p.accepts = AcceptSet(*connect);
    }
    if (auto* data = e->FindComponent<ComAdditionalData>()) {
      std::string color = data->GetText(kColorKey);
      if (!color.empty()) p.color = board.ColorOf(color);
      p.bomb = data->GetText(kIsBombKey) == "True";
    }
    if (auto* life = e->FindComponent<ComLife>()) {
      p.hasLife = true;
      p.hp = life->GetHp();
      p.hurtByImpact = life->hurtByImpact;
      p.hurtByExplosion = life->hurtByExplosion;
    }
    if (auto* impact = e->FindComponent<ComImpact>()) p.canDie = impact->GetCanDie();
    auto* fall = e->FindComponent<ComFall>();
    p.fallEnabled = fall != nullptr && fall->fallEnabled;
    p.slidesFreely = id == "Falling";
    if (auto* property = e->FindComponent<ComEliminationProperty>()) p.additionalAttack = property->additionalAttack;
    for (const char* c : kColoredIds) {
      if (id == c) p.colored = true;
    }
    const int index = Remember(e, p, true);
    AddHeld(e, index);
    if (auto* box = e->FindComponent<ComContainable>()) {
      Entity* boxed = box->GetContainedEntity();
      if (boxed != nullptr && boxed != e) {
        const int b = Add(boxed);
        board.Piece(index).boxed = b;
      }
    }
    return index;
  }

  int AcceptSet(const ComConnect& connect) {
    scratch.clear();
    for (const auto& [accepted, text] : connect.connectableIds) scratch.push_back(Id(accepted));
    std::sort(scratch.begin(), scratch.end());
    auto set = acceptCache.find(scratch);
    if (set == acceptCache.end()) set = acceptCache.emplace(scratch, board.AddAcceptSet(scratch)).first;
    return set->second;
  }

  // What a locker holds is a piece of its own, standing nowhere; the locker
  // connects through it.
  void AddHeld(Entity* e, int index) {
    auto* locker = e->FindComponent<ComLockable>();
    if (locker == nullptr) return;
    Entity* held = locker->GetContainedEntity();
    if (held == nullptr || held == e) return;
    const int h = Add(held);
    board.Piece(index).held = h;
  }
};
}  // namespace

BoardModel BoardModelLive::Build(const MapData& map, const TileForm& catalogue, BoardEntities* sideTable, Depth depth,
                                 const std::vector<engine::Vec2>* only) {
  BoardModel board;
  BoardEntities scratch;
  BoardEntities& side = sideTable != nullptr ? *sideTable : scratch;
  side.entities.clear();
  const int w = map.GetWidth(), h = map.GetHeight();
  board.Reset(w, h);
  Builder b{board, side, depth, &Singleton<CfgGeneral>::GetInstance()->EliminationIds, {}, {}, {}, {}};
  b.known.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  side.entities.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::vector<char> wanted;
  if (only != nullptr) {
    wanted.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const engine::Vec2& c : *only) {
      if (board.IsInside(c)) wanted[static_cast<size_t>(board.Index(static_cast<int>(c.x), static_cast<int>(c.y)))] = 1;
    }
  }
  // Bombs' reaches in reading order of first appearance, one per distinct
  // list of form names.
  std::unordered_map<std::string, int> reaches;
  std::string key;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const MapCell& cell = map.cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
      board.SetType(x, y, cell.type);
      if (cell.occupant == nullptr) continue;
      if (only != nullptr && wanted[static_cast<size_t>(board.Index(x, y))] == 0) continue;
      const int piece = b.Add(cell.occupant);
      board.SetOccupant(x, y, piece);
      if (!board.Piece(piece).bomb) continue;
      const auto* forms = cell.occupant->FindComponent<ComForms>();
      if (forms == nullptr || forms->formNames.empty()) continue;
      key.clear();
      for (const std::string& name : forms->formNames) {
        key += name;
        key += '\n';
      }
      auto it = reaches.find(key);
      if (it == reaches.end()) {
        it = reaches.emplace(key, board.AddForm(catalogue.GetForm(forms->formNames, engine::Vec2(0.f, 0.f)))).first;
      }
      board.Piece(piece).form = it->second;
    }
  }
  const long rows = static_cast<long>(map.borders.size());
  for (long r = 0; r < rows && r < board.BorderRows(); ++r) {
    const auto& row = map.borders[static_cast<size_t>(r)];
    const long columns = static_cast<long>(row.size());
    for (long c = 0; c < columns && c < board.BorderColumns(); ++c) {
      if (row[static_cast<size_t>(c)] != nullptr) board.SetBorder(r, c, b.Add(row[static_cast<size_t>(c)]));
    }
  }
  return board;
}

BoardModel BoardModelLive::Current(BoardEntities* side, Depth depth) {
  return Build(*MapData::GetInstance(), *TileForm::GetInstance(), side, depth);
}

int BoardModelLive::AddEntity(BoardModel& board, Entity* entity, BoardEntities& side) {
  Builder b{board, side, kFull, &Singleton<CfgGeneral>::GetInstance()->EliminationIds, {}, {}, {}, {}};
  for (size_t i = 0; i < side.entities.size(); ++i) {
    if (side.entities[i] != nullptr) b.known.emplace(side.entities[i], static_cast<int>(i));
  }
  for (size_t i = 0; i < board.IdCount(); ++i) b.idCache.emplace(board.IdText(static_cast<int>(i)), static_cast<int>(i));
  return b.Add(entity);
}

int BoardModelLive::MinimumLength() {
  int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
  return limit < 1 ? 1 : limit;
}

ExplosionResult BoardModelLive::ExplosionAt(const engine::Vec2& cell) {
  const BoardModel board = Build(*MapData::GetInstance(), *TileForm::GetInstance(), nullptr, kBombsOnly);
  return ExplosionScope::Compute(ExplosionGrid::FromBoard(board), cell);
}
