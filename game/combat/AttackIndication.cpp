#include "combat/AttackIndication.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "board/BoardModel.h"
#include "data/PieceRules.h"
#include "combat/AttackValueCalculator.h"
#include "common/InstanceGlobalAccess.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComAttack.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComHpBar.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

namespace {
std::string ColorOf(Entity* e) {
  auto* data = e->FindComponent<ComAdditionalData>();
  return data != nullptr ? data->GetText(PieceRules::kColor) : std::string();
}

// Counts per role, in order of first appearance.
struct Counts {
  std::vector<std::pair<int, int>> list;
  void Add(int role) {
    for (auto& [r, n] : list) {
      if (r == role) {
        ++n;
        return;
      }
    }
    list.emplace_back(role, 1);
  }
};

PredictedAttack::Role& RoleOf(PredictedAttack& p, int role) {
  for (PredictedAttack::Role& r : p.roles) {
    if (r.role == role) return r;
  }
  p.roles.push_back({});
  p.roles.back().role = role;
  return p.roles.back();
}

PlayerRoleItem& RoleItem(AttackIndicationRet& ret, Entity* role) {
  auto [it, added] = ret.roleResults.try_emplace(role);
  if (added) ret.roleOrder.push_back(role);
  return it->second;
}

void SetLevel(PlayerRoleItem& item, int count, int lv2Quantity) {
  bool strong = count >= lv2Quantity;
  const char* lv = strong ? "Lv2" : "Lv1";
  item.attackLevel = strong ? 2 : 1;
  for (const char* step : {"AttackReady", "AttackRush", "AttackHit", "AttackBack"}) {
    item.clipNames[step] = std::string(step) + lv;
  }
  item.clipNames["Attack"] = std::string("Attack") + lv;
  item.clipNames["EffectAttack"] = std::string("Attack") + lv;
}

// The round's record of a prediction on entities.
AttackIndicationRet ToRet(const PredictedAttack& p, const std::vector<Entity*>& pieces,
                          const std::vector<Entity*>& roles, Entity* target, int lv2Quantity) {
  AttackIndicationRet ret;
  ret.target = target;
  ret.totalAttack = p.totalAttack;
  ret.unassignedAttack = p.unassignedAttack;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == nullptr) continue;
    if (p.collectorOf[i] >= 0) ret.collectorOfPiece[pieces[i]] = roles[static_cast<size_t>(p.collectorOf[i])];
    else if (p.uncollected[i] != 0) ret.uncollectedPiece[pieces[i]] = 1;
  }
  for (const PredictedAttack::Role& r : p.roles) {
    PlayerRoleItem& item = RoleItem(ret, roles[static_cast<size_t>(r.role)]);
    item.attackValue += r.attackValue;
    if (r.connected) SetLevel(item, r.count, lv2Quantity);
  }
  return ret;
}
}  // namespace

struct AttackIndication::Impl {
  std::vector<Entity*> pieces;
  ConnectionSource source;
  // The last prediction and what it was made from. The bar shows only its
  // total, so the full record (per piece and per role, with the clips) is
  // written out from it the first time someone asks for it.
  PredictedAttack predicted;
  std::vector<Entity*> predictedPieces;
  std::vector<Entity*> predictedRoles;
  Entity* target = nullptr;
  int predictedLv2Quantity = 0;
  bool retStale = false;
  AttackIndicationRet ret;
  // Reused by every prediction of the connection.
  std::vector<engine::Vec2> cells;
  std::vector<Entity*> scope;

  const AttackIndicationRet& Ret() {
    if (retStale) {
      retStale = false;
      ret = ToRet(predicted, predictedPieces, predictedRoles, target, predictedLv2Quantity);
    }
    return ret;
  }
};

AttackIndication::AttackIndication() : impl_(std::make_unique<Impl>()) {
  InstanceGlobalAccess<AttackIndication>::SetInstance(this);
}

AttackIndication::~AttackIndication() { InstanceGlobalAccess<AttackIndication>::ClearInstance(this); }

void AttackIndication::SetConnectionSource(ConnectionSource source) { impl_->source = std::move(source); }

bool AttackIndication::IsResistance(Entity* entity, Entity* enemy) {
  if (enemy == nullptr) return true;
  if (entity == nullptr) return false;
  auto* resistance = enemy->FindComponent<ComAttackResistance>();
  return resistance != nullptr && resistance->Resists(ColorOf(entity));
}

Entity* AttackIndication::FindCollector(Entity* piece, const std::vector<Entity*>& roles) {
  if (piece == nullptr) return nullptr;
  for (Entity* role : roles) {
    auto* collecting = role->FindComponent<ComCollecting>();
    if (collecting != nullptr && collecting->Collects(piece->GetConfigId())) return role;
  }
  return nullptr;
}

int AttackIndication::ExpectedPercent(int hp, int hpMax, int total) {
  if (hpMax <= 0) return 0;
  long long left = static_cast<long long>(hp) - total;
  return static_cast<int>(left * 100 / hpMax);
}

AttackRoleView AttackIndication::RoleView(Entity* role) {
  AttackRoleView view;
  if (role == nullptr) return view;
  if (auto* collecting = role->FindComponent<ComCollecting>()) view.collects = collecting->entityIds;
  if (auto* attack = role->FindComponent<ComAttack>()) view.attack = attack->GetAttackValue();
  view.color = ColorOf(role);
  return view;
}

AttackTargetView AttackIndication::TargetView(Entity* enemy) {
  AttackTargetView view;
  if (enemy == nullptr) return view;
  if (auto* resistance = enemy->FindComponent<ComAttackResistance>()) view.resists = resistance->GetColors();
  return view;
}

namespace {
// The prediction over any kind of piece handle: board indices on a board
// value, entities on the running level. `facts` answers for a handle (is
// it there, its id, whether it is a coloured piece, its colour, its extra
// attack) and for the roles (who collects a piece, a role's colour and
// attack value) and the enemy (whether it resists a colour; no enemy
// resists everything).
// Storage a prediction needs only while it runs, kept by the thread between
// predictions (the bot asks for thousands per pick); a prediction started
// inside another one gets its own.
template <class Handle>
struct PredictScratch {
  // Uncollected pieces of one id: how many, and the first one met.
  struct Uncollected {
    const std::string* id;
    Handle first;
    int count;
  };
  std::vector<Handle> seen;
  std::vector<Handle> scopeOnly;
  std::vector<Uncollected> uncollected;
  Counts connection, explosion;
  bool busy = false;
  void Clear() {
    seen.clear();
    scopeOnly.clear();
    uncollected.clear();
    connection.list.clear();
    explosion.list.clear();
  }
};

template <class Handle>
class PredictLease {
 public:
  PredictLease() {
    thread_local PredictScratch<Handle> shared;
    if (shared.busy) {
      own_ = std::make_unique<PredictScratch<Handle>>();
      scratch_ = own_.get();
    } else {
      scratch_ = &shared;
      scratch_->Clear();
      scratch_->busy = true;
    }
  }
  ~PredictLease() {
    if (!own_) scratch_->busy = false;
  }
  PredictLease(const PredictLease&) = delete;
  PredictLease& operator=(const PredictLease&) = delete;
  PredictScratch<Handle>& operator*() const { return *scratch_; }

 private:
  PredictScratch<Handle>* scratch_ = nullptr;
  std::unique_ptr<PredictScratch<Handle>> own_;
};

// The prediction over any kind of piece handle: board indices on a board
// value, entities on the running level. `facts` answers for a handle (is
// it there, its id, whether it is a coloured piece, its colour, its extra
// attack) and for the roles (who collects a piece, a role's colour and
// attack value) and the enemy (whether it resists a colour; no enemy
// resists everything).
template <class Handle, class Facts>
void PredictWith(const std::vector<Handle>& pieces, const std::vector<Handle>& scope, bool hasTarget,
                 const Facts& facts, PredictedAttack& ret) {
  ret.totalAttack = 0;
  ret.unassignedAttack = 0;
  ret.roles.clear();
  PredictLease<Handle> lease;
  PredictScratch<Handle>& work = *lease;
  // A connection and its explosion hold a few dozen pieces at most: a flat
  // list beats a tree.
  std::vector<Handle>& seen = work.seen;
  auto wasSeen = [&seen](Handle piece) { return std::find(seen.begin(), seen.end(), piece) != seen.end(); };
  Counts& connection = work.connection;
  Counts& explosion = work.explosion;
  int lastCollector = -1;
  // Uncollected pieces by id, in order of first appearance (the id texts
  // stay where they are while the prediction runs).
  auto& uncollected = work.uncollected;
  auto addUncollected = [&](Handle piece) {
    const std::string& id = facts.Id(piece);
    for (auto& u : uncollected) {
      if (u.id == &id || *u.id == id) {
        ++u.count;
        return;
      }
    }
    uncollected.push_back({&id, piece, 1});
  };

  ret.collectorOf.assign(pieces.size(), -1);
  ret.uncollected.assign(pieces.size(), 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Handle piece = pieces[i];
    if (!facts.Valid(piece)) continue;
    const int role = facts.Collector(piece);
    if (role >= 0) {
      connection.Add(role);
      ret.collectorOf[i] = role;
      lastCollector = role;
    } else if (hasTarget && facts.Colored(piece)) {
      addUncollected(piece);
      ret.uncollected[i] = 1;
    }
    if (!wasSeen(piece)) seen.push_back(piece);
  }
  std::vector<Handle>& scopeOnly = work.scopeOnly;
  for (const Handle piece : scope) {
    if (!facts.Valid(piece) || wasSeen(piece)) continue;
    seen.push_back(piece);
    scopeOnly.push_back(piece);
    const int role = facts.Collector(piece);
    if (role >= 0) {
      explosion.Add(role);
    } else if (hasTarget && facts.Colored(piece)) {
      addUncollected(piece);
    }
  }
  // Only the connection's roles are ever credited (an explosion's attack
  // goes to the last collector): one allocation for the list.
  ret.roles.reserve(connection.list.size());

  auto credit = [&](int role, int value) {
    if (role >= 0) RoleOf(ret, role).attackValue += value;
    else ret.unassignedAttack += value;
    ret.totalAttack += value;
  };

  for (auto& [role, count] : explosion.list) {
    if (hasTarget && !facts.Resisted(facts.RoleColor(role))) {
      credit(lastCollector, AttackValueCalculator::GetAttackValue(facts.RoleAttack(role), count));
    }
  }
  for (auto& [role, count] : connection.list) {
    int value = (hasTarget && !facts.Resisted(facts.RoleColor(role)))
                    ? AttackValueCalculator::GetAttackValue(facts.RoleAttack(role), count)
                    : 0;
    PredictedAttack::Role& item = RoleOf(ret, role);
    item.attackValue += value;
    item.count = count;
    item.connected = true;
    ret.totalAttack += value;
  }

  int d = 0;
  if (hasTarget) {
    for (const auto& u : uncollected) {
      if (!facts.Resisted(facts.Color(u.first))) d += u.count;
    }
  }
  if (d > 0) credit(lastCollector, AttackValueCalculator::GetUncollectedValue(d));

  if (hasTarget) {
    int additional = 0;
    auto addOf = [&](Handle piece) {
      const int extra = facts.AdditionalAttack(piece);
      if (extra == 0) return;
      const auto& color = facts.Color(piece);
      if (!color.empty() && facts.Resisted(color)) return;
      additional += extra;
    };
    for (const Handle piece : pieces) {
      if (facts.Valid(piece)) addOf(piece);
    }
    for (const Handle piece : scopeOnly) addOf(piece);
    if (additional != 0) credit(connection.list.empty() ? -1 : connection.list.front().first, additional);
  }
}

template <class Handle, class Facts>
PredictedAttack PredictWith(const std::vector<Handle>& pieces, const std::vector<Handle>& scope, bool hasTarget,
                            const Facts& facts) {
  PredictedAttack ret;
  PredictWith(pieces, scope, hasTarget, facts, ret);
  return ret;
}

struct ModelFacts {
  const BoardModel& board;
  const std::vector<AttackRoleView>& roles;
  const AttackTargetView* target;
  bool Valid(int piece) const { return piece >= 0; }
  const std::string& Id(int piece) const { return board.IdText(board.Piece(piece).id); }
  bool Colored(int piece) const { return board.Piece(piece).colored; }
  const std::string& Color(int piece) const {
    static const std::string kNone;
    const int c = board.Piece(piece).color;
    return c >= 0 ? board.ColorText(c) : kNone;
  }
  int AdditionalAttack(int piece) const { return board.Piece(piece).additionalAttack; }
  // Who collects each id, asked once per id (a connection is mostly one id),
  // -2 not asked yet: `kept` ids are remembered, the others asked each time.
  int* collectorOfId;
  size_t kept;
  int Collector(int piece) const {
    const int id = board.Piece(piece).id;
    const bool known = id >= 0 && static_cast<size_t>(id) < kept;
    if (known && collectorOfId[static_cast<size_t>(id)] != -2) return collectorOfId[static_cast<size_t>(id)];
    int collector = -1;
    const std::string& text = Id(piece);
    for (size_t r = 0; r < roles.size() && collector < 0; ++r) {
      if (roles[r].collects.count(text) != 0) collector = static_cast<int>(r);
    }
    if (known) collectorOfId[static_cast<size_t>(id)] = collector;
    return collector;
  }
  const std::string& RoleColor(int role) const { return roles[static_cast<size_t>(role)].color; }
  int RoleAttack(int role) const { return roles[static_cast<size_t>(role)].attack; }
  bool Resisted(const std::string& color) const { return target == nullptr || target->Resists(color); }
};

struct EntityFacts {
  const std::vector<Entity*>& roles;
  Entity* target;
  // Roles' colours and attack values, read the first time they are asked.
  struct RoleFacts {
    bool read = false;
    int attack = 0;
    std::string color;
  };
  mutable std::vector<RoleFacts> roleFacts;
  bool Valid(Entity* piece) const { return piece != nullptr; }
  const std::string& Id(Entity* piece) const { return piece->GetConfigId(); }
  bool Colored(Entity* piece) const { return PieceRules::IsColouredPieceId(piece->GetConfigId()); }
  std::string Color(Entity* piece) const { return ColorOf(piece); }
  int AdditionalAttack(Entity* piece) const {
    auto* property = piece->FindComponent<ComEliminationProperty>();
    return property != nullptr ? property->additionalAttack : 0;
  }
  // Who collects each id, asked once per id of the prediction (by the id's
  // process-wide key; a connection is mostly one id).
  mutable std::vector<int> collectorOfKey;
  int Collector(Entity* piece) const {
    const size_t key = static_cast<size_t>(piece->ConfigKey());
    if (key < collectorOfKey.size() && collectorOfKey[key] != -2) return collectorOfKey[key];
    int collector = -1;
    for (size_t r = 0; r < roles.size() && collector < 0; ++r) {
      auto* collecting = roles[r]->FindComponent<ComCollecting>();
      if (collecting != nullptr && collecting->Collects(piece->GetConfigId())) collector = static_cast<int>(r);
    }
    if (collectorOfKey.size() <= key) collectorOfKey.resize(key + 1, -2);
    collectorOfKey[key] = collector;
    return collector;
  }
  const RoleFacts& Read(int role) const {
    if (roleFacts.empty()) roleFacts.resize(roles.size());
    RoleFacts& f = roleFacts[static_cast<size_t>(role)];
    if (f.read) return f;
    f.read = true;
    Entity* e = roles[static_cast<size_t>(role)];
    if (e == nullptr) return f;
    f.color = ColorOf(e);
    auto* attack = e->FindComponent<ComAttack>();
    f.attack = attack != nullptr ? attack->GetAttackValue() : 0;
    return f;
  }
  const std::string& RoleColor(int role) const { return Read(role).color; }
  int RoleAttack(int role) const { return Read(role).attack; }
  bool Resisted(const std::string& color) const {
    if (target == nullptr) return true;
    auto* resistance = target->FindComponent<ComAttackResistance>();
    return resistance != nullptr && resistance->Resists(color);
  }
};
}  // namespace

PredictedAttack AttackIndication::Predict(const BoardModel& board, const std::vector<int>& pieces,
                                           const std::vector<int>& scope, const std::vector<AttackRoleView>& roles,
                                           const AttackTargetView* target) {
  // A board has a few dozen ids: kept without allocating.
  std::array<int, 64> collectorOfId;
  collectorOfId.fill(-2);
  return PredictWith(pieces, scope, target != nullptr,
                     ModelFacts{board, roles, target, collectorOfId.data(), collectorOfId.size()});
}

void AttackIndication::Predict(const BoardModel& board, const std::vector<int>& pieces, const std::vector<int>& scope,
                               const std::vector<AttackRoleView>& roles, const AttackTargetView* target,
                               std::vector<int>& collectorOfId, PredictedAttack& out) {
  if (collectorOfId.size() < board.IdCount()) collectorOfId.resize(board.IdCount(), -2);
  PredictWith(pieces, scope, target != nullptr,
              ModelFacts{board, roles, target, collectorOfId.data(), collectorOfId.size()}, out);
}

PredictedAttack AttackIndication::PredictOnEntities(const std::vector<Entity*>& pieces,
                                                     const std::vector<Entity*>& scope,
                                                     const std::vector<Entity*>& roles, Entity* target) {
  return PredictWith(pieces, scope, target != nullptr, EntityFacts{roles, target, {}, {}});
}

AttackIndicationRet AttackIndication::Compute(const std::vector<Entity*>& pieces, const std::vector<Entity*>& scope,
                                              const std::vector<Entity*>& roles, Entity* target, int lv2Quantity) {
  return ToRet(PredictOnEntities(pieces, scope, roles, target), pieces, roles, target, lv2Quantity);
}


void AttackIndication::Process() {
  Impl& impl = *impl_;
  const ConnectionSource& source = impl.source;
  Entity* target = source.target ? source.target() : nullptr;
  // The connection's cells in order, as the finger drew them (a dragged bomb
  // swaps places with the pieces it passes, so the pieces' own cells are not
  // in that order).
  std::vector<engine::Vec2>& cells = impl.cells;
  cells.clear();
  if (source.cells) cells = source.cells();
  if (cells.empty()) {
    for (Entity* piece : impl.pieces) {
      auto* cell = piece->FindComponent<ComCellAssociation>();
      if (cell != nullptr) cells.push_back(cell->coord);
    }
  }
  std::vector<Entity*>& scope = impl.scope;
  scope.clear();
  if (!cells.empty() && source.scope && source.pieceAt) {
    for (const engine::Vec2& c : source.scope(cells)) {
      if (c.x < 0.f || c.y < 0.f) continue;
      if (Entity* occupant = source.pieceAt(c)) scope.push_back(occupant);
    }
  }
  impl.predictedRoles.clear();
  if (source.roles) impl.predictedRoles = source.roles();
  impl.predictedPieces = impl.pieces;
  impl.target = target;
  impl.predictedLv2Quantity = source.lv2Quantity;
  impl.predicted = PredictOnEntities(impl.predictedPieces, scope, impl.predictedRoles, target);
  impl.retStale = true;
}

void AttackIndication::ShowIndication() {
  Entity* target = impl_->target;
  if (target == nullptr) return;
  auto* bar = target->FindComponent<ComHpBar>();
  auto* life = target->FindComponent<ComLife>();
  if (bar == nullptr || life == nullptr) return;
  const int total = impl_->predicted.totalAttack;
  bar->SetPercentExpected(ExpectedPercent(life->GetHp(), life->GetHpMax(), total));
  std::string text = std::to_string(total);
  text += '/';
  text += std::to_string(life->GetHp());
  bar->SetText(text);
  bar->ShowText();
}

void AttackIndication::Push(Entity* piece) {
  if (piece == nullptr) return;
  impl_->pieces.push_back(piece);
  Process();
  ShowIndication();
}

void AttackIndication::Pop() {
  if (impl_->pieces.empty()) return;
  impl_->pieces.pop_back();
  Process();
  ShowIndication();
}

void AttackIndication::Restore() {
  Entity* target = impl_->target;
  if (target == nullptr) return;
  auto* bar = target->FindComponent<ComHpBar>();
  auto* life = target->FindComponent<ComLife>();
  if (bar != nullptr && life != nullptr) bar->SetPercentExpected(ComHpBar::PercentOf(life->GetHp(), life->GetHpMax()));
}

void AttackIndication::Clear() {
  impl_->pieces.clear();
  Entity* target = impl_->target;
  if (target == nullptr) return;
  if (auto* bar = target->FindComponent<ComHpBar>()) bar->HideText();
}

const AttackIndicationRet& AttackIndication::GetRet() const { return impl_->Ret(); }
const std::vector<Entity*>& AttackIndication::GetPieces() const { return impl_->pieces; }
