#include "gameplay/RoundSimulator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "app/GameLoad.h"
#include "board/BoardModel.h"
#include "board/BoardModelLive.h"
#include "board/TileForm.h"
#include "board/ConfiguratorLevelData.h"
#include "board/BorderHelper.h"
#include "board/EnemyInfoHelper.h"
#include "board/ExplosionScope.h"
#include "board/GameState.h"
#include "entity/MapData.h"
#include "board/TileExpandHelper.h"
#include "combat/AttackIndication.h"
#include "common/GameRandom.h"
#include "common/GuideSwitch.h"
#include "common/InstanceGlobalAccess.h"
#include "common/PlayStats.h"
#include "common/Singleton.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "board/LyrStage.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "gameplay/BoardPlay.h"
#include "entity/ComSkillable.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/ConnectionRule.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/EliminatingSearch.h"
#include "gameplay/GameplaySlots.h"
#include "player/UserData.h"

namespace {

engine::Vec2 WorldOf(Entity* piece) {
  engine::Node* parent = piece->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(piece->getPosition()) : piece->getPosition();
}

std::vector<engine::Vec2> ScopeOn(const std::vector<Entity*>& pieces, const ExplosionGrid& grid);
// What one move does to what stands on the board, as the shared rules will
// play it: each victim's hit points lost, so a target counts only what dies.
// A move hurts a score of pieces at most, so a flat list beats a tree;
// Sorted() gives them in the order a map by victim would.
struct Hits {
  struct Hit {
    Entity* victim;
    int taken;  // hit points
    int piece;  // on the board value, -1 off it
  };
  std::vector<Hit> damage;
  void Add(Entity* e, int hp, int piece) {
    if (e == nullptr || hp <= 0) return;
    for (Hit& h : damage) {
      if (h.victim == e) {
        h.taken += hp;
        return;
      }
    }
    damage.push_back({e, hp, piece});
  }
  const std::vector<Hit>& Sorted() {
    std::sort(damage.begin(), damage.end(), [](const Hit& a, const Hit& b) { return a.victim < b.victim; });
    return damage;
  }
};

// What one pick reads of a piece: the same for every candidate, so it is
// read the first time a candidate meets the piece.
struct PieceFacts {
  bool asPieceRead = false;
  bool asVictimRead = false;
  // As a piece of the connection.
  bool placed = false;  // it has a cell
  bool onGrid = false;  // its cell lies on the grid
  engine::Vec2 coord{-1.f, -1.f};
  Entity* cushion = nullptr;
  int connectionHit = 1;  // what its own elimination takes
  // Its 4-neighbours' occupants not walled off by a border, in the order
  // top, right, bottom, left.
  int neighbourCount = 0;
  Entity* neighbours[4] = {nullptr, nullptr, nullptr, nullptr};
  int neighbourIndices[4] = {-1, -1, -1, -1};  // their pieces on the board value
  // As a victim.
  int impactHit = 0;
  bool hurtByExplosion = false;
  int target = -1;  // its id's place among the level's targets, -1 dead or not wanted
  int hp = 1;
  int hpMax = 1;
};

// Entity -> its facts, open addressing over the pointers.
class FactsTable {
 public:
  PieceFacts& Of(Entity* e) {
    if (2 * (facts_.size() + 1) > slots_.size()) Grow();
    size_t i = Hash(e);
    while (slots_[i].first != nullptr) {
      if (slots_[i].first == e) return facts_[slots_[i].second];
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {e, facts_.size()};
    facts_.emplace_back();
    return facts_.back();
  }

 private:
  size_t Hash(const Entity* e) const {
    auto v = reinterpret_cast<uintptr_t>(e);
    return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ULL) & (slots_.size() - 1);
  }
  void Grow() {
    std::vector<std::pair<Entity*, size_t>> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 256 : 2 * old.size(), {nullptr, 0});
    for (const auto& [e, index] : old) {
      if (e == nullptr) continue;
      size_t i = Hash(e);
      while (slots_[i].first != nullptr) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = {e, index};
    }
  }
  std::vector<std::pair<Entity*, size_t>> slots_;
  std::deque<PieceFacts> facts_;  // stable: callers hold references
};

// What every candidate of one pick reads of the level. Nothing moves while
// the bot weighs its candidates, so it is read once per pick.
struct PickContext {
  MapData* map = nullptr;
  Entity* enemy = nullptr;
  std::vector<Entity*> roles;
  // The roles and the enemy as the attack prediction reads them.
  std::vector<AttackRoleView> roleViews;
  AttackTargetView enemyView;
  // The first living cushion of the surface in each cell, in child order.
  std::map<std::pair<float, float>, Entity*> cushions;
  const GameState* level = nullptr;
  double stepsLeft = 1;
  double urgency = 0.5;
  // The level's targets in their order, with what each still wants.
  std::vector<int> targetsLeft;
  // The enemy's hit points (0 without its life), and whether felling it is
  // still a target.
  int enemyHp = 0;
  bool enemyWanted = false;
  // Pieces' facts, by piece of the board value (by entity for what stands
  // off it), and the candidates' scratch lists (refilled per candidate).
  mutable std::vector<PieceFacts> factsOfPiece;
  mutable FactsTable facts;
  // Marks the pieces of the candidate being scored.
  mutable std::vector<unsigned> inConnection;
  mutable std::vector<unsigned> impactedMark;  // the neighbours already hit
  mutable unsigned connectionMark = 0;
  mutable std::vector<Entity*> connected;
  mutable std::vector<Entity*> scope;
  mutable std::vector<int> scopeIndices;
  mutable std::vector<Entity*> impacted;
  mutable Hits hits;
  mutable std::vector<engine::Vec2> cells;
  mutable std::vector<int> progress;
  mutable std::vector<double> partial;
  mutable std::vector<char> partialSeen;
  mutable std::vector<std::pair<Entity*, int>> gained;
  // The attack prediction's record and who collects each board id, kept
  // from one candidate to the next (the board and the roles stay).
  mutable PredictedAttack predicted;
  mutable std::vector<int> collectorOfId;

  Entity* CushionAt(const engine::Vec2& cell) const {
    auto it = cushions.find({cell.x, cell.y});
    return it != cushions.end() ? it->second : nullptr;
  }
  PieceFacts& FactsOf(Entity* e, int piece) const {
    if (piece >= 0 && static_cast<size_t>(piece) < factsOfPiece.size()) return factsOfPiece[static_cast<size_t>(piece)];
    return facts.Of(e);
  }
  // A piece's facts, read the first time a candidate asks (the check
  // inline: the candidates ask again and again).
  const PieceFacts& AsPiece(Entity* e, int piece, const BoardModel& value) const {
    PieceFacts& f = FactsOf(e, piece);
    if (!f.asPieceRead) ReadAsPiece(f, e, value);
    return f;
  }
  const PieceFacts& AsVictim(Entity* e, int piece) const {
    PieceFacts& f = FactsOf(e, piece);
    if (!f.asVictimRead) ReadAsVictim(f, e);
    return f;
  }
  // The place of the entity's id among the level's targets, -1 not one or
  // not wanted any more (asked once per id: by the id's process-wide key).
  int TargetOf(Entity* e) const {
    const size_t key = static_cast<size_t>(e->ConfigKey());
    if (key >= targetOfKey.size()) targetOfKey.resize(key + 1, -2);
    int& t = targetOfKey[key];
    if (t == -2) {
      auto target = level->Targets.find(e->GetConfigId());
      t = target == level->Targets.end() || target->second <= 0
              ? -1
              : static_cast<int>(std::distance(level->Targets.begin(), target));
    }
    return t;
  }
  mutable std::vector<int> targetOfKey;
  void ReadAsPiece(PieceFacts& f, Entity* e, const BoardModel& value) const;
  void ReadAsVictim(PieceFacts& f, Entity* e) const;
};

PickContext ReadPickContext();
double ScoreOn(const std::vector<Entity*>& pieces, const std::vector<int>& indices, const BoardModel& value,
               const ExplosionGrid& board, const PickContext& context);

// What the bot sees when it is its turn: the board as a value, and the
// connections a finger could draw on it, as board pieces and as entities.
struct BotView {
  BoardModel board;
  BoardEntities side;
  std::vector<std::vector<int>> options;
  std::vector<std::vector<Entity*>> pieces;
};

std::vector<int> FirstCells(const BoardModel& board);
std::vector<engine::Vec2> CellsOf(const BoardModel& board, const std::vector<int>& firstCell, const std::vector<int>& pieces);
// The same into a list the caller keeps.
void CellsOf(const BoardModel& board, const std::vector<int>& firstCell, const std::vector<int>& pieces,
             std::vector<engine::Vec2>& cells);

// The search's connections that a finger can really draw (a carried bomb
// can refuse a piece the one before it would take).
void DrawableConnections(const BoardModel& board, int limit, size_t maxCount, std::vector<std::vector<int>>& options) {
  EliminatingSearch::Connections(board, limit, maxCount, 10, options);
  const std::vector<int> firstCell = FirstCells(board);
  // How many cells each piece stands in.
  std::vector<unsigned char> cellCount(board.PieceCount(), 0);
  for (int i = board.Width() * board.Height() - 1; i >= 0; --i) {
    const int p = board.OccupantOf(i);
    if (p >= 0 && cellCount[static_cast<size_t>(p)] < 2) ++cellCount[static_cast<size_t>(p)];
  }
  // The search joins only neighbours the rule lets follow: a connection
  // that carries no bomb (none before its last piece) is drawable as found,
  // when each of its pieces stands in one cell (the cells the rule is asked
  // about are then the ones the search walked).
  auto asFound = [&](const std::vector<int>& o) {
    for (size_t k = 0; k < o.size(); ++k) {
      const int p = o[k];
      if (cellCount[static_cast<size_t>(p)] != 1) return false;
      if (k + 1 < o.size() && board.Piece(p).bomb) return false;
    }
    return true;
  };
  std::vector<engine::Vec2> cells;
  std::erase_if(options, [&](const std::vector<int>& o) {
    if (asFound(o)) return false;
    CellsOf(board, firstCell, o, cells);
    return !ConnectionRule::CanDraw(board, o, cells);
  });
}

std::vector<std::vector<int>> DrawableConnections(const BoardModel& board, int limit, size_t maxCount) {
  std::vector<std::vector<int>> options;
  DrawableConnections(board, limit, maxCount, options);
  return options;
}

void SeeBoard(BotView& view, const std::string& bot) {
  // Only the lookahead plays moves on the board; the others search it.
  view.board = BoardModelLive::Current(&view.side, bot == "lookahead" ? BoardModelLive::kFull : BoardModelLive::kConnectAndBombs);
  // The lists of the last turn are refilled in place.
  DrawableConnections(view.board, BoardModelLive::MinimumLength(), 32, view.options);
  view.pieces.resize(view.options.size());
  for (size_t i = 0; i < view.options.size(); ++i) {
    std::vector<Entity*>& pieces = view.pieces[i];
    pieces.clear();
    for (int p : view.options[i]) pieces.push_back(view.side.At(p));
  }
}

size_t Lookahead(const BotView& view, const std::vector<double>& scores);

// The running level's bombs.
ExplosionGrid BombsOnBoard() {
  return BoardModelLive::Bombs(*MapData::GetInstance(), *TileForm::GetInstance());
}

size_t Pick(const BotView& view, const std::string& bot) {
  const auto& options = view.pieces;
  if (bot == "random") return static_cast<size_t>(GameRandom::NextBelow(static_cast<long>(options.size())));
  size_t pick = 0;
  double best = -1;
  // The board's bombs are read once for all the candidates (a board without
  // a bomb's reach has none: the candidates then ask nothing of the grid).
  const ExplosionGrid board = view.board.FormCount() > 0 ? ExplosionGrid::FromBoard(view.board) : ExplosionGrid();
  // So is what the level stands at: candidates only read it.
  const PickContext context = ReadPickContext();
  std::vector<double> scores(options.size(), 0.0);
  for (size_t i = 0; i < options.size(); ++i) {
    double s = ScoreOn(options[i], view.options[i], view.board, board, context);
    scores[i] = s;
    if (s > best) {
      best = s;
      pick = i;
    }
  }
  if (bot == "lookahead") return Lookahead(view, scores);
  return pick;
}

bool g_trace = false;

// FNV-1a, so the board's hash is the same on every platform and build.
struct Fnv {
  uint64_t h = 1469598103934665603ULL;
  void Byte(unsigned char b) {
    h ^= b;
    h *= 1099511628211ULL;
  }
  void Text(const std::string& s) {
    for (char c : s) Byte(static_cast<unsigned char>(c));
    Byte(0);
  }
  void Int(long v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>((static_cast<unsigned long>(v) >> (8 * i)) & 0xff));
  }
};

void AppendHp(std::string& out, Entity* e) {
  auto* life = e != nullptr ? e->FindComponent<ComLife>() : nullptr;
  out += life != nullptr ? std::to_string(life->GetHp()) : "-";
}

void Touch(const std::vector<Entity*>& pieces) {
  engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
  events->injectTouchBegan(1, WorldOf(pieces.front()));
  for (size_t i = 1; i < pieces.size(); ++i) events->injectTouchMoved(1, WorldOf(pieces[i]));
  events->injectTouchEnded(1, WorldOf(pieces.back()));
}
}  // namespace

bool RoundSimulator::PrepareGame(const std::string& contentDir, const std::string& writableDir, std::string& error,
                                 bool durable) {
  engine::Director::getInstance()->reset();
  auto* files = engine::FileUtils::getInstance();
  files->reset();
  files->setContentRoot(contentDir + "/");
  files->addSearchPath("studio");
  files->setWritablePath(writableDir);
  files->setWritableDurable(durable);
  // Headless runs play without lessons unless they ask for them.
  GuideSwitch::SetOn(false);
  engine::UserDefault::getInstance()->setFilePath(writableDir + "/UserDefault.xml");
  return GameLoad::Run(error);
}

namespace {
// What stands in each connected cell once the bomb mover is done: a
// joining bomb is carried on, each further piece swaps with it.
std::vector<engine::Vec2> ScopeOn(const std::vector<Entity*>& pieces, const ExplosionGrid& grid) {
  // A board without a bomb blows nothing up.
  if (pieces.empty() || grid.forms.empty()) return {};
  std::vector<engine::Vec2> cells;
  cells.reserve(pieces.size());
  for (Entity* p : pieces) {
    auto* cell = p->FindComponent<ComCellAssociation>();
    cells.push_back(cell != nullptr ? cell->coord : engine::Vec2(-1.f, -1.f));
  }
  return BoardPlay::ConnectionScope(grid, cells);
}

bool Holds(const std::vector<Entity*>& sorted, Entity* e) { return std::binary_search(sorted.begin(), sorted.end(), e); }

bool Alive(Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life == nullptr || (!life->IsDying() && life->GetHp() > 0);
}

PickContext ReadPickContext() {
  PickContext c;
  c.map = MapData::GetInstance();
  c.enemy = EnemyInfoHelper::GetEnemyToAttck();
  c.roles = EnemyInfoHelper::StageRoles();
  for (Entity* role : c.roles) c.roleViews.push_back(AttackIndication::RoleView(role));
  c.enemyView = AttackIndication::TargetView(c.enemy);
  if (engine::Node* surface = LevelSceneNodes::GetSurfaceNode()) {
    for (engine::Node* child : surface->getChildren()) {
      auto* cushion = dynamic_cast<Entity*>(child);
      if (cushion == nullptr || !Alive(cushion)) continue;
      auto* where = cushion->FindComponent<ComCellAssociation>();
      if (where != nullptr) c.cushions.emplace(std::make_pair(where->coord.x, where->coord.y), cushion);
    }
  }
  c.level = GameState::GetInstance();
  c.stepsLeft = std::max(1, c.level->StepsLeft);
  // Target units still wanted (the enemies aside): the fewer steps remain
  // for them, the more each unit of progress is worth.
  int wanted = 0;
  for (const auto& [name, remaining] : c.level->Targets) {
    if (name != "Enemy" && remaining > 0) wanted += remaining;
  }
  c.urgency = std::clamp(static_cast<double>(wanted) / c.stepsLeft, 0.5, 4.0);
  for (const auto& [name, remaining] : c.level->Targets) c.targetsLeft.push_back(remaining);
  if (c.enemy != nullptr) {
    auto* life = c.enemy->FindComponent<ComLife>();
    c.enemyHp = life != nullptr ? life->GetHp() : 0;
    auto target = c.level->Targets.find("Enemy");
    c.enemyWanted = target != c.level->Targets.end() && target->second > 0;
  }
  return c;
}

// The hit points a neighbour's elimination takes (the impact rule: one,
// never the last one of a piece that cannot die of it).
int ImpactHit(Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  if (life == nullptr || !life->hurtByImpact || life->GetHp() < 1) return 0;
  auto* impact = e->FindComponent<ComImpact>();
  if (impact == nullptr || (!impact->GetCanDie() && life->GetHp() <= 1)) return 0;
  return 1;
}

void PickContext::ReadAsPiece(PieceFacts& f, Entity* e, const BoardModel& value) const {
  f.asPieceRead = true;
  auto* life = e->FindComponent<ComLife>();
  f.connectionHit = life != nullptr ? std::max(1, life->GetHp()) : 1;
  auto* at = e->FindComponent<ComCellAssociation>();
  if (at == nullptr) return;
  f.placed = true;
  f.coord = at->coord;
  f.cushion = CushionAt(at->coord);
  if (!map->IsInside(static_cast<int>(at->coord.x), static_cast<int>(at->coord.y))) return;
  f.onGrid = true;
  engine::Vec2 around[4];
  TileExpandHelper::Expand4Direction(at->coord, around);
  const Direction sides[4] = {Direction::Top, Direction::Right, Direction::Bottom, Direction::Left};
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2& n = around[i];
    if (n.x < 0.f || n.y < 0.f || !map->IsInside(static_cast<int>(n.x), static_cast<int>(n.y))) continue;
    // The board value holds the grid's borders: without any, none is asked for.
    if (value.HasAnyBorder() && BorderHelper::GetBorderCell(*map, at->coord, sides[i]) != nullptr) continue;
    Entity* occupant = map->GetCell(n.x, n.y)->occupant;
    if (occupant == nullptr) continue;
    f.neighbours[f.neighbourCount] = occupant;
    f.neighbourIndices[f.neighbourCount++] = value.OccupantAt(n);
  }
  return;
}

void PickContext::ReadAsVictim(PieceFacts& f, Entity* e) const {
  f.asVictimRead = true;
  f.impactHit = ImpactHit(e);
  auto* life = e->FindComponent<ComLife>();
  f.hurtByExplosion = life != nullptr && life->hurtByExplosion;
  if (!Alive(e)) return;
  f.target = TargetOf(e);
  if (f.target < 0) return;
  f.hp = life != nullptr ? std::max(1, life->GetHp()) : 1;
  f.hpMax = life != nullptr ? std::max(f.hp, life->GetHpMax()) : f.hp;
  return;
}

double ScoreOn(const std::vector<Entity*>& pieces, const std::vector<int>& indices, const BoardModel& value,
               const ExplosionGrid& board, const PickContext& context) {
  MapData* map = context.map;
  if (context.factsOfPiece.size() < value.PieceCount()) context.factsOfPiece.resize(value.PieceCount());
  // Which pieces the connection holds: by mark when every piece is on the
  // board value, else by a sorted list.
  const bool byPiece = indices.size() == pieces.size() &&
                       std::all_of(indices.begin(), indices.end(), [&value](int i) { return i >= 0 && static_cast<size_t>(i) < value.PieceCount(); });
  std::vector<Entity*>& connected = context.connected;
  if (byPiece) {
    if (context.inConnection.size() < value.PieceCount()) {
      context.inConnection.resize(value.PieceCount(), 0);
      context.impactedMark.resize(value.PieceCount(), 0);
    }
    ++context.connectionMark;
    for (int i : indices) context.inConnection[static_cast<size_t>(i)] = context.connectionMark;
  } else {
    connected.assign(pieces.begin(), pieces.end());
    std::sort(connected.begin(), connected.end());
  }
  auto pieceAt = [&](size_t k) { return k < indices.size() ? indices[k] : -1; };
  auto held = [&](Entity* e, int piece) {
    if (!byPiece) return Holds(connected, e);
    return piece >= 0 && static_cast<size_t>(piece) < context.inConnection.size() &&
           context.inConnection[static_cast<size_t>(piece)] == context.connectionMark;
  };
  std::vector<Entity*>& scope = context.scope;
  std::vector<int>& scopeIndices = context.scopeIndices;
  scope.clear();
  scopeIndices.clear();
  // What stands in each connected cell once the bomb mover is done (a
  // board without a bomb blows nothing up).
  if (!pieces.empty() && !board.forms.empty()) {
    std::vector<engine::Vec2>& cells = context.cells;
    cells.clear();
    for (size_t k = 0; k < pieces.size(); ++k) cells.push_back(context.AsPiece(pieces[k], pieceAt(k), value).coord);
    for (const engine::Vec2& c : BoardPlay::ConnectionScope(board, cells)) {
      MapCell* cell = map->GetCell(c.x, c.y);
      if (cell == nullptr || cell->occupant == nullptr) continue;
      const int piece = value.OccupantAt(c);
      if (held(cell->occupant, piece)) continue;
      scope.push_back(cell->occupant);
      scopeIndices.push_back(piece);
    }
  }
  Entity* enemy = context.enemy;
  // On the board value: the same facts the entities hold, read once per pick.
  AttackIndication::Predict(value, indices, scopeIndices, context.roleViews, enemy != nullptr ? &context.enemyView : nullptr,
                            context.collectorOfId, context.predicted);
  const PredictedAttack& ret = context.predicted;

  Hits& hits = context.hits;
  hits.damage.clear();
  // The connection: each piece goes (a locker loses one hit point), and the
  // cushion under it with it.
  for (size_t k = 0; k < pieces.size(); ++k) {
    const PieceFacts& f = context.AsPiece(pieces[k], pieceAt(k), value);
    hits.Add(pieces[k], f.connectionHit, pieceAt(k));
    if (f.placed) hits.Add(f.cushion, 1, -1);
  }
  // Its neighbours: each 4-neighbour not walled off by a border, once per
  // connection.
  std::vector<Entity*>& impacted = context.impacted;
  impacted.clear();
  for (size_t k = 0; k < pieces.size(); ++k) {
    const PieceFacts& f = context.AsPiece(pieces[k], pieceAt(k), value);
    for (int i = 0; i < f.neighbourCount; ++i) {
      Entity* occupant = f.neighbours[i];
      const int piece = f.neighbourIndices[i];
      if (held(occupant, piece)) continue;
      if (byPiece && piece >= 0) {
        unsigned& met = context.impactedMark[static_cast<size_t>(piece)];
        if (met == context.connectionMark) continue;
        met = context.connectionMark;
      } else {
        if (std::find(impacted.begin(), impacted.end(), occupant) != impacted.end()) continue;
        impacted.push_back(occupant);
      }
      hits.Add(occupant, context.AsVictim(occupant, piece).impactHit, piece);
    }
  }
  // Its explosion.
  for (size_t k = 0; k < scope.size(); ++k) {
    if (context.AsVictim(scope[k], scopeIndices[k]).hurtByExplosion) hits.Add(scope[k], CtrlEliminationExploding::kDamage, scopeIndices[k]);
  }

  const double stepsLeft = context.stepsLeft;
  const double urgency = context.urgency;

  double score = 0;
  // Per target, in the targets' order: units this move takes, and the
  // shares of the pieces it hurts without taking.
  std::vector<int>& progress = context.progress;
  std::vector<double>& partial = context.partial;
  std::vector<char>& partialSeen = context.partialSeen;
  progress.assign(context.targetsLeft.size(), 0);
  partial.assign(context.targetsLeft.size(), 0.0);
  partialSeen.assign(context.targetsLeft.size(), 0);
  // The order of the pieces hurt matters only to a target's sum of two or
  // more shares: then they are added again by victim, as a map by victim
  // would give them.
  bool sharesAdded = false;
  for (const auto& [e, damage, piece] : hits.damage) {
    const PieceFacts& f = context.AsVictim(e, piece);
    if (f.target < 0) continue;
    const size_t t = static_cast<size_t>(f.target);
    if (damage >= f.hp) {
      ++progress[t];
    } else {
      if (partialSeen[t] != 0) sharesAdded = true;
      partial[t] += static_cast<double>(damage) / f.hpMax;
      partialSeen[t] = 1;
    }
  }
  if (sharesAdded) {
    partial.assign(context.targetsLeft.size(), 0.0);
    for (const auto& [e, damage, piece] : hits.Sorted()) {
      const PieceFacts& f = context.AsVictim(e, piece);
      if (f.target >= 0 && damage < f.hp) partial[static_cast<size_t>(f.target)] += static_cast<double>(damage) / f.hpMax;
    }
  }
  for (size_t t = 0; t < progress.size(); ++t) {
    if (progress[t] == 0) continue;
    const int remaining = context.targetsLeft[t];
    const int taken = std::min(progress[t], remaining);
    score += 100.0 * (1.0 + urgency) * taken;
    // Finishing a target early leaves steps for the rest.
    if (taken >= remaining) score += 150.0 + 10.0 * stepsLeft;
  }
  for (size_t t = 0; t < partial.size(); ++t) {
    if (partialSeen[t] != 0) score += 60.0 * (1.0 + urgency) * partial[t];
  }

  // The current enemy: damage up to its hit points, and its fall.
  if (enemy != nullptr) {
    const int hp = context.enemyHp;
    const int damage = std::min(ret.totalAttack, std::max(hp, 0));
    score += static_cast<double>(damage) + 0.1 * (ret.totalAttack - damage);
    if (hp > 0 && ret.totalAttack >= hp && context.enemyWanted) score += 100.0 * (1.0 + urgency * 0.5);
  } else {
    score += 0.1 * ret.totalAttack;
  }

  // Skill charge: each piece a role collects brings its skill nearer, and
  // a full charge throws it this round (roles in the order of a map by role).
  std::vector<std::pair<Entity*, int>>& gained = context.gained;
  gained.clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Each piece once, as a piece -> role table would count it.
    if (pieces[i] == nullptr || ret.collectorOf[i] < 0) continue;
    if (std::find(pieces.begin(), pieces.begin() + static_cast<long>(i), pieces[i]) != pieces.begin() + static_cast<long>(i)) continue;
    Entity* role = context.roles[static_cast<size_t>(ret.collectorOf[i])];
    auto known = std::find_if(gained.begin(), gained.end(), [role](const auto& g) { return g.first == role; });
    if (known != gained.end()) ++known->second;
    else gained.emplace_back(role, 1);
  }
  std::sort(gained.begin(), gained.end());
  for (const auto& [role, gain] : gained) {
    auto* skill = role->FindComponent<ComSkillable>();
    if (skill == nullptr || skill->need <= 0) continue;
    score += 20.0 * gain / skill->need;
    if (skill->charge < skill->need && skill->charge + gain >= skill->need) score += 40.0;
  }
  return score + static_cast<double>(pieces.size() + scope.size());
}
}  // namespace

namespace {
// How many of the greedy bot's best candidates the lookahead plays out.
constexpr size_t kLookaheadCandidates = 4;

// The first cell each piece stands in (-1: none).
std::vector<int> FirstCells(const BoardModel& board) {
  std::vector<int> cellOf(board.PieceCount(), -1);
  for (int i = board.Width() * board.Height() - 1; i >= 0; --i) {
    const int p = board.OccupantOf(i);
    if (p >= 0) cellOf[static_cast<size_t>(p)] = i;
  }
  return cellOf;
}

void CellsOf(const BoardModel& board, const std::vector<int>& firstCell, const std::vector<int>& pieces,
             std::vector<engine::Vec2>& cells) {
  cells.clear();
  cells.reserve(pieces.size());
  for (int p : pieces) cells.push_back(board.CellOf(firstCell[static_cast<size_t>(p)]));
}

std::vector<engine::Vec2> CellsOf(const BoardModel& board, const std::vector<int>& firstCell, const std::vector<int>& pieces) {
  std::vector<engine::Vec2> cells;
  CellsOf(board, firstCell, pieces, cells);
  return cells;
}

// The greedy value of a connection on a board value: the damage the
// prediction gives, the targets and pieces it takes (its explosion's
// included).
double ScoreOnModel(const BoardModel& board, const std::vector<int>& firstCell, const std::vector<int>& pieces,
                    const std::vector<AttackRoleView>& roles, const AttackTargetView* target,
                    const std::map<std::string, int>& targets) {
  std::vector<int> scope;
  for (const engine::Vec2& c : BoardPlay::ConnectionScope(board, CellsOf(board, firstCell, pieces))) {
    const int occupant = board.OccupantAt(c);
    if (occupant >= 0 && std::find(pieces.begin(), pieces.end(), occupant) == pieces.end()) scope.push_back(occupant);
  }
  PredictedAttack p = AttackIndication::Predict(board, pieces, scope, roles, target);
  double progress = 0;
  auto count = [&](int piece) {
    auto it = targets.find(board.IdText(board.Piece(piece).id));
    if (it != targets.end() && it->second > 0) progress += 100.0;
  };
  for (int piece : pieces) count(piece);
  for (int piece : scope) count(piece);
  return p.totalAttack + progress + static_cast<double>(pieces.size() + scope.size());
}

// The best few greedy candidates, each played on a copy of the board, then
// valued with the best greedy move that board offers next.
size_t Lookahead(const BotView& view, const std::vector<double>& scores) {
  std::vector<size_t> order(scores.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  if (order.size() > kLookaheadCandidates) order.resize(kLookaheadCandidates);

  std::vector<AttackRoleView> roles;
  for (Entity* role : EnemyInfoHelper::StageRoles()) roles.push_back(AttackIndication::RoleView(role));
  Entity* enemy = EnemyInfoHelper::GetEnemyToAttck();
  const AttackTargetView target = AttackIndication::TargetView(enemy);
  const std::map<std::string, int>& targets = GameState::GetInstance()->Targets;
  const int limit = BoardModelLive::MinimumLength();

  const std::vector<int> boardCells = FirstCells(view.board);
  size_t pick = order.front();
  double best = -1;
  for (size_t k : order) {
    BoardModel next = view.board;
    BoardPlayResult played = BoardPlay::PlayConnection(next, CellsOf(view.board, boardCells, view.options[k]));
    std::map<std::string, int> left = targets;
    for (const auto& [id, n] : played.taken) {
      auto it = left.find(id);
      if (it != left.end()) it->second -= n;
    }
    double follow = 0;
    const std::vector<int> firstCell = FirstCells(next);
    for (const std::vector<int>& o : DrawableConnections(next, limit, 32)) {
      follow = std::max(follow, ScoreOnModel(next, firstCell, o, roles, enemy != nullptr ? &target : nullptr, left));
    }
    const double total = scores[k] + follow;
    if (total > best) {
      best = total;
      pick = k;
    }
  }
  return pick;
}
}  // namespace

std::vector<engine::Vec2> RoundSimulator::ConnectionScope(const std::vector<Entity*>& pieces) {
  if (pieces.empty()) return {};
  return ScopeOn(pieces, BombsOnBoard());
}

double RoundSimulator::Score(const std::vector<Entity*>& pieces) {
  BoardEntities side;
  const BoardModel value = BoardModelLive::Current(&side, BoardModelLive::kConnectAndBombs);
  std::vector<int> indices;
  for (Entity* piece : pieces) {
    auto at = std::find(side.entities.begin(), side.entities.end(), piece);
    indices.push_back(at != side.entities.end() ? static_cast<int>(at - side.entities.begin()) : -1);
  }
  return ScoreOn(pieces, indices, value, ExplosionGrid::FromBoard(value), ReadPickContext());
}

std::vector<std::vector<Entity*>> RoundSimulator::LegalConnections(int limit, size_t maxCount) {
  BoardEntities side;
  const BoardModel board = BoardModelLive::Current(&side);
  std::vector<std::vector<Entity*>> out;
  for (const std::vector<int>& o : DrawableConnections(board, limit, maxCount)) out.push_back(side.Of(o));
  return out;
}

std::vector<std::string> RoundSimulator::BoardPicture() {
  MapData* map = MapData::GetInstance();
  std::vector<std::string> rows;
  for (int y = 0; y < map->GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < map->GetWidth(); ++x) {
      const MapCell& c = map->cells[y][x];
      char ch = c.type == MapCell::kBlock ? '#' : c.type == MapCell::kEmission ? 'E' : c.type == MapCell::kNone ? ' ' : '.';
      if (c.occupant != nullptr) {
        const std::string& id = c.occupant->GetConfigId();
        ch = '*';
        const std::pair<const char*, char> colours[] = {
            {"Red", 'R'}, {"Green", 'G'}, {"Blue", 'B'}, {"Yellow", 'Y'}, {"Purple", 'P'}};
        for (auto& [name, letter] : colours) {
          if (id.find(name) != std::string::npos) ch = letter;
        }
      }
      row += ch;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string RoundSimulator::TraceLine(int round) {
  MapData* map = MapData::GetInstance();
  ExplosionGrid bombs = BombsOnBoard();
  Fnv board;
  board.Int(map->GetWidth());
  board.Int(map->GetHeight());
  for (int y = 0; y < map->GetHeight(); ++y) {
    for (int x = 0; x < map->GetWidth(); ++x) {
      const MapCell& c = map->cells[y][x];
      board.Int(c.type);
      board.Text(c.occupant != nullptr ? c.occupant->GetConfigId() : std::string());
      board.Int(bombs.BombAt(x, y));
    }
  }
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(board.h));
  std::string line = "round " + std::to_string(round) + " board " + hash + " heroes ";
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  bool first = true;
  if (stage != nullptr) {
    for (auto& [id, role] : stage->roles) {
      if (!first) line += ',';
      first = false;
      AppendHp(line, role);
    }
  }
  line += " enemies ";
  if (stage != nullptr) {
    for (size_t w = 0; w < stage->enemyWaves.size(); ++w) {
      if (w > 0) line += '/';
      for (size_t i = 0; i < stage->enemyWaves[w].size(); ++i) {
        if (i > 0) line += ',';
        AppendHp(line, stage->enemyWaves[w][i]);
      }
    }
  }
  const GameState* level = GameState::GetInstance();
  // The steps as the level was decided: the win settlement takes the rest
  // as its shots fly.
  line += " steps " + std::to_string(level->StepsAtEnd()) + " verdict ";
  line += level->JudgeResult == GameState::kWon ? "win" : level->JudgeResult == GameState::kLost ? "loss" : "open";
  return line;
}

void RoundSimulator::SetRoundTrace(bool on) { g_trace = on; }

bool RoundSimulator::TryBotMove(const std::string& bot) {
  CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
  if (round == nullptr || round->GetState() != CtrlGameplay::State::WaitingForInput) return false;
  BotView view;
  SeeBoard(view, bot);
  if (view.pieces.empty()) return false;
  Touch(view.pieces[Pick(view, bot)]);
  return round->GetState() != CtrlGameplay::State::WaitingForInput;

}

void RoundSimulator::Shutdown() {
  GameplaySlots::Get().levelClosed = nullptr;
  engine::AudioEngine::stopAll();
  engine::Director::getInstance()->end();
}

SimRunResult RoundSimulator::RunLevel(const std::string& levelId, const std::string& bot, long seed,
                                      float frameSeconds, double maxSeconds, bool draw) {
  // Every run starts from a fresh clock, so a run plays the same whatever
  // ran before it in the process.
  engine::Director::getInstance()->reset();
  // A direct start has no level-start window: every owned role fights.
  Singleton<UserData>::GetInstance()->SetEveryOwnedRoleFights(true);
  return RunStartedBy([&levelId] { return ConfiguratorLevelData::StartLevel(levelId); }, bot, seed, frameSeconds,
                      maxSeconds, draw, true);
}

SimRunResult RoundSimulator::RunStartedBy(const std::function<bool()>& starter, const std::string& bot, long seed,
                                          float frameSeconds, double maxSeconds, bool draw, bool leave) {
  SimRunResult r;
  engine::Director* director = engine::Director::getInstance();
  GameRandom::Seed(seed);
  CosmeticRandom::Seed(seed);
  UserData* user = Singleton<UserData>::GetInstance();
  // The runner plays level after level: the energy never runs out.
  if (user->GetEnergy() < 100) user->SetEnergy(std::max(user->GetEnergyMax(), 1000));
  double start = director->getTotalTime();
  // Undrawn from the first frame: building the level's draw list once costs
  // as much as several rounds.
  if (!draw) director->setDrawing(false);
  PlayStats::Get().Reset();
  if (!starter || !starter()) {
    r.outcome = "error";
    r.detail = "the level did not start";
    director->setDrawing(true);
    return r;
  }
  int steps = GameState::GetInstance()->StepsLeft;
  double waitingSince = start;
  bool ended = false;
  // Held: a scene change's cover among them goes away by itself.
  std::vector<engine::RefPtr<engine::Node>> hidden;
  bool wasWaiting = false;
  bool inLevel = false;
  int failedTouches = 0;
  int stepsAtEnd = -1;  // the settlement spends what is left after the end
  BotView view;
  while (true) {
    director->mainLoop(frameSeconds);
    const double now = director->getTotalTime();
    CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    if (round == nullptr && ended) {
      // The level's end led on to another scene (the lottery, the map).
      if (GameplaySlots::Get().levelClosed && !GameplaySlots::Get().levelClosed()) {
        if (now - waitingSince > kSoftLockSeconds) {
          r.outcome = "softlock";
          r.detail = "the level's end did not finish";
          break;
        }
        continue;
      }
      r.outcome = GameState::GetInstance()->JudgeResult == GameState::kWon ? "win" : "loss";
      break;
    }
    if (round == nullptr) {
      // Generous: the cover and the windows that close before it take their time.
      if (now - start > 30.0) {
        r.outcome = "error";
        r.detail = "no level scene";
        break;
      }
      continue;
    }
    if (!inLevel) {
      // The level's time starts with its scene.
      inLevel = true;
      start = waitingSince = now;
      // Nobody looks at the pictures: the scene's content is not drawn
      // (hiding the root leaves every node's own visibility as the game set it).
      if (!draw) {
        if (engine::Scene* scene = director->getRunningScene()) {
          for (engine::Node* child : scene->getChildren()) {
            if (!child->isVisible()) continue;
            child->setVisible(false);
            hidden.push_back(child);
          }
        }
      }
    }
    CtrlGameplay::State state = round->GetState();
    if (state == CtrlGameplay::State::Ended) {
      if (stepsAtEnd < 0) stepsAtEnd = GameState::GetInstance()->StepsAtEnd();
      if (!ended && g_trace) r.trace.push_back(TraceLine(r.rounds));
      if (!ended) {
        ended = true;
        waitingSince = now;
        // The end windows are answered by touch, which needs them shown.
        for (auto& node : hidden) node->setVisible(true);
        hidden.clear();
      }
      if (GameplaySlots::Get().levelClosed && !GameplaySlots::Get().levelClosed()) {
        if (now - waitingSince > kSoftLockSeconds) {
          r.outcome = "softlock";
          r.detail = "the level's end did not finish";
          r.board = BoardPicture();
          break;
        }
        continue;
      }
      r.outcome = GameState::GetInstance()->JudgeResult == GameState::kWon ? "win" : "loss";
      break;
    }
    if (ended) {
      // Bought steps: play goes on with them.
      ended = false;
      if (stepsAtEnd >= 0) steps += GameState::GetInstance()->StepsAtEnd() - stepsAtEnd;
      stepsAtEnd = -1;
    }
    if (state != CtrlGameplay::State::WaitingForInput) {
      wasWaiting = false;
      if (now - waitingSince > kSoftLockSeconds) {
        r.outcome = "softlock";
        r.detail = "the round did not come back to waiting for input";
        r.board = BoardPicture();
        break;
      }
      continue;
    }
    if (!wasWaiting) {
      wasWaiting = true;
      failedTouches = 0;
      if (g_trace) r.trace.push_back(TraceLine(r.rounds));
      if (GameplaySlots::Get().inputOpened) GameplaySlots::Get().inputOpened();
    }
    if (GameplaySlots::Get().inputDriver && GameplaySlots::Get().inputDriver()) {
      if (now - waitingSince > kSoftLockSeconds) {
        r.outcome = "softlock";
        r.detail = "the guide held the input";
        r.board = BoardPicture();
        break;
      }
      continue;
    }
    waitingSince = now;
    if (now - start > maxSeconds) {
      r.outcome = "loss";
      r.detail = "time limit";
      break;
    }
    SeeBoard(view, bot);
    if (view.pieces.empty() || failedTouches > 3) {
      r.outcome = "softlock";
      r.detail = view.pieces.empty() ? "waiting for input without a legal connection" : "touches were not taken";
      r.board = BoardPicture();
      break;
    }
    Touch(view.pieces[Pick(view, bot)]);
    if (round->GetState() == CtrlGameplay::State::WaitingForInput) {
      ++failedTouches;
    } else {
      ++r.rounds;
    }
  }
  director->setDrawing(true);
  r.stepsUsed = steps - (stepsAtEnd >= 0 ? stepsAtEnd : GameState::GetInstance()->StepsAtEnd());
  r.virtualSeconds = director->getTotalTime() - start;
  r.stats = PlayStats::Get();
  if (!leave) return r;
  // Leave the level so the next run starts from an empty board.
  director->replaceScene(engine::create<engine::Scene>());
  director->mainLoop(frameSeconds);
  director->mainLoop(frameSeconds);
  return r;
}
